// The command line of Kestrow: its subcommands (the results form's run and
// the engine list, the studies, the design aid, engines as text), each with
// its options, usage text, exit status and printed figures. `kestrow --help`
// lists them.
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

// Runs the subcommand the command line asks for; returns the exit status.
// --oval without a writer is a wrong command line.
int RunKestrowBatch(int argc, char** argv, std::ostream& out, std::ostream& err,
                    const OvalPictureWriter& writeOval = {});

} // namespace kestrow
