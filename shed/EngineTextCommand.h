// The command lines of engines as text, the same for both programs:
//
//   PROGRAM --export FILE.json [--engine NAME ...] [--dir FOLDER]
//   PROGRAM --import FILE.json [--replace] [--dir FOLDER]
//
// on the record file of the program (wal_data.dat, eng_cyl.dat) in the
// working folder, through its locked store (Shed.h), in the text of
// EngineText.h. The program hands its command line here when
// IsEngineTextInvocation says so.
#pragma once

#include <ostream>
#include <string>

namespace shed {

bool IsEngineTextInvocation(int argc, char** argv);

// Returns the exit status: 0 done; 1 a file cannot be read or written (or is
// locked too long), or an engine to export is not stored; 2 a wrong command
// line, or an engine of the file to import refused (nothing is then written).
template <class Rec>
int RunEngineTextCommand(const std::string& program, const std::string& recordFile, int argc, char** argv,
                         std::ostream& out, std::ostream& err);

} // namespace shed
