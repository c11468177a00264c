// Saturated-steam table on a 1 degree C grid, read from BINPSTM.BIN, and its
// lookup by absolute pressure.
#pragma once

#include "SteamTableFile.h"
#include "UserInterface.h"

#include <cstdio>
#include <string>

namespace prenmoor {

// The 7 interpolated columns in table order, then the fractional row number
// (for a pressure lookup, the saturation temperature in degrees C).
struct SteamState {
    double v[8] = {};
};

class TStmData {
public:
    static constexpr int Rows = steamfile::Rows;
    static constexpr int Cols = steamfile::Cols;

    // Column numbers of the values the calculator uses.
    static constexpr int ColHf = steamfile::EnthLiquid;
    static constexpr int ColHg = steamfile::EnthVapour;
    static constexpr int ColPsat = steamfile::Pressure;
    static constexpr int ColRow = Cols; // in SteamState: the fractional row number

    // Closes the table file; 0 on success (the contract of std::fclose).
    using CloseFn = int (*)(std::FILE*);

    // Loads the table from `path` (SteamTableFile.h). A file that cannot be
    // opened or read shows "Failed to open steam file, 'binpstm.bin'" with
    // the file and the system's reason after it (caption "Message"), one that cannot be closed "Failed to close BINARY file",
    // and one shorter than the whole table a message naming the file as
    // incomplete; each abandons the run with plat::EAbort and the program
    // carries on. `closeFile` closes the file (tests replace it to make the
    // close fail).
    explicit TStmData(plat::IUserInterface& ui, const std::string& path = "BINPSTM.BIN",
                      CloseFn closeFile = &std::fclose);
    virtual ~TStmData() = default;

    TStmData(const TStmData&) = delete;
    TStmData& operator=(const TStmData&) = delete;

    // byPressure != 0: `value` is an absolute pressure in MPa, found by
    // search on the pressure column (a negative one is reported with
    // "Pressure cannot be negative"; zero and below are taken as 0.0007 MPa).
    // byPressure == 0: `value` is the fractional row number itself.
    // Returns 0 on success, 1 when the value lies outside the table ("Out of
    // range of Steam Tables", caption "Try Again?", result all zero). A
    // not-a-number value raises plat::EInvalidOp.
    int Lookup(SteamState& result, int byPressure, double value);

    const double* Row(int k) const { return table_[k]; }

private:
    plat::IUserInterface& ui_;
    double table_[Rows][Cols] = {};
    double scratch_[Cols] = {};
};

} // namespace prenmoor
