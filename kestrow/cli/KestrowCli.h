// The headless front end of Kestrow:
//
//   kestrow --batch --engine NAME --angle DEG [--json] [--oval FILE] [--dir FOLDER]
//   kestrow --list [--dir FOLDER]
//   kestrow --help
//
// In the working folder (or FOLDER), which holds wal_data.dat, it does what
// picking the engine, "GET    RESULTS", typing the angle and "Go" do on the
// forms, writes results.txt and valve.bin there and prints every figure of
// the results form (or, with --json, one JSON object).
//
// Exit status: 0 done; 1 the run failed (engine not found, a floating-point
// fault, a file that cannot be read or written); 2 the command line is wrong
// (an angle that is not a finite number among them).
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace kestrow {

class ResultsSession;

// Writes the oval diagram of the session's last "Go" to `path` (PNG or SVG by
// its extension); false with `problem` set. The program with windows
// provides it.
using OvalPictureWriter =
    std::function<bool(const ResultsSession& session, const std::string& path, std::string& problem)>;

// True when the command line is for the headless front end: any option at
// all (an option it does not know is a wrong command line there, as in
// Prenmoor); without options the program is the desktop program.
bool IsBatchInvocation(int argc, char** argv);

// --oval without a writer is a wrong command line.
int RunKestrowBatch(int argc, char** argv, std::ostream& out, std::ostream& err,
                    const OvalPictureWriter& writeOval = {});

} // namespace kestrow
