// A proposed gear stored as a new engine in the record file, through its
// locked store: never in place of an engine that is stored already.
#pragma once

#include "EngineRecords.h"

#include <string>

namespace kestrow::design {

enum class SaveOutcome { Saved, NameTaken, Failed };

// Stores `proposal` under `name` in `dataFile`, first in the file (as a
// save from the form puts it). NameTaken when an engine of that name is
// stored (the file is then left as it was); Failed with `problem` (the
// reason) when the file cannot be read, locked or written.
SaveOutcome SaveProposal(const std::string& dataFile, shed::KestrowEngine proposal, const std::string& name,
                         std::string& problem);

} // namespace kestrow::design
