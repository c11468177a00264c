// The design aid's command line, kestrow --design (kestrow --design --help
// lists its options), and its report as text and as JSON.
#pragma once

#include "GearDesign.h"

#include <ostream>
#include <string>

namespace kestrow::design {

// Returns the exit status: 0 done (improved or not); 1 the engine or a file
// cannot be read or written, or the design was stopped; 2 a wrong command
// line, an engine that cannot be judged as it is, or a --save-as name that is
// stored already (the record file is then left as it was).
// `progressOnTerminal`: standard error is a terminal, where a progress line
// is kept up to date; elsewhere nothing is printed while the design runs.
int RunDesignCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal);

// The design as text, and as one JSON object (its "proposal" the proposed
// engine in the text of kestrow --export, which kestrow --import reads).
std::string DesignReport(const DesignResult& r, const DesignRequest& request);
// `proposalName`: the name the proposal is stored under; empty: "NAME proposed".
std::string DesignJson(const DesignResult& r, const DesignRequest& request, const std::string& proposalName = {});

} // namespace kestrow::design
