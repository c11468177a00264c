// Saturated-steam table on a 1 degree C grid, read from BINPSTM.BIN, and its
// lookup by absolute pressure.
#pragma once

#include "UserInterface.h"

#include <string>

namespace prenmoor {

// The 7 interpolated columns in table order, then the fractional row number
// (for a pressure lookup, the saturation temperature in degrees C).
struct SteamState {
    double v[8] = {};
};

class TStmData {
public:
    static constexpr int Rows = 375;
    static constexpr int Cols = 7;

    // Loads the table from `path`. A file that cannot be opened shows
    // "Failed to open steam file, 'binpstm.bin'" (caption "Message") and
    // abandons the run with plat::EAbort.
    explicit TStmData(plat::IUserInterface& ui, const std::string& path = "BINPSTM.BIN");
    virtual ~TStmData() = default;

    // Returns 0 on success, 1 when the value lies outside the table.
    int Lookup(SteamState& result, int byPressure, double value);

    const double* Row(int k) const { return table_[k]; }

private:
    plat::IUserInterface& ui_;
    double table_[Rows][Cols] = {};
    double scratch_[Cols] = {};
};

} // namespace prenmoor
