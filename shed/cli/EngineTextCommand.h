// The command lines of engines as text, --export and --import, the same for
// both programs: on the record file of the program (wal_data.dat,
// eng_cyl.dat) in the working folder, through its locked store (Shed.h), in
// the text of EngineText.h.
#pragma once

#include <ostream>
#include <string>

namespace shed {

// Returns the exit status: 0 done; 1 a file cannot be read or written (or is
// locked too long), or an engine to export is not stored; 2 a wrong command
// line, or an engine of the file to import refused (nothing is then written).
template <class Rec>
int RunEngineTextCommand(const std::string& program, const std::string& recordFile, int argc, char** argv,
                         std::ostream& out, std::ostream& err);

} // namespace shed
