#include "StmData.h"

// Placeholder: the loader and the lookup are being written.
namespace prenmoor {
TStmData::TStmData(plat::IUserInterface& ui, const std::string&) : ui_(ui) {}
int TStmData::Lookup(SteamState& result, int, double) { result = SteamState{}; return 1; }
} // namespace prenmoor
