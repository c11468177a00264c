#include "StmData.h"
#include "TextTools.h"

#include "Errors.h"
#include "FloatMath.h"

#include "SteamTableFile.h"

#include <cstring>

namespace prenmoor {

namespace {

// The lowest pressure looked up: zero or a negative pressure stands for it.
constexpr double MinPressure = 0.0007;

[[noreturn]] void Refuse(plat::IUserInterface& ui, const std::string& text)
{
    ui.MessageBox(text, "Message", plat::Buttons::Ok);
    throw plat::EAbort(text);
}

} // namespace

TStmData::TStmData(plat::IUserInterface& ui, const std::string& path, CloseFn closeFile) : ui_(ui)
{
    steamfile::Table table{};
    int error = 0;
    switch (steamfile::Read(path, table, closeFile, &error)) {
    case steamfile::Status::CannotOpen:
        Refuse(ui_, "Failed to open steam file, 'binpstm.bin': " + path + ": " + plat::ErrorText(error));
    case steamfile::Status::CannotClose:
        Refuse(ui_, "Failed to close BINARY file");
    case steamfile::Status::Short:
        // Missing rows would break the pressure search: refused whole.
        Refuse(ui_, "The steam table file '" + path + "' is incomplete: it must hold " +
                        std::to_string(steamfile::FileBytes) + " bytes.");
    case steamfile::Status::Ok:
        break;
    }
    for (int k = 0; k < Rows; ++k)
        for (int c = 0; c < Cols; ++c)
            table_[k][c] = table[k][c];
}

int TStmData::Lookup(SteamState& result, int byPressure, double value)
{
    constexpr int Last = Rows - 1;
    double row = value;
    bool outOfRange = false;

    if (byPressure != 0) {
        if (fp::Lt(value, 0.0))
            ui_.MessageBox("Pressure cannot be negative", "Message", plat::Buttons::Ok);
        if (fp::Le(value, 0.0))
            value = MinPressure;

        // The first row whose pressure reaches the value; row 374 at the latest.
        int i = 0;
        while (i < Last && fp::Lt(table_[i][ColPsat], value))
            ++i;

        if (i == 0) {
            // At or below the pressure of row 0: only the pressure itself is in the table.
            if (fp::Eq(value, table_[0][ColPsat]))
                row = 0.0;
            else
                outOfRange = true;
        } else {
            const double p0 = table_[i - 1][ColPsat];
            const double p1 = table_[i][ColPsat];
            row = (i - 1) + fp::Div(value - p0, p1 - p0);
        }
    }

    // Row 374 is only ever the upper end of an interpolation; 374.0 itself is refused.
    if (outOfRange || fp::Lt(row, 0.0) || fp::Ge(row, static_cast<double>(Last))) {
        ui_.MessageBox("Out of range of Steam Tables", "Try Again?", plat::Buttons::Ok);
        result = SteamState{};
        return 1;
    }

    const int k = static_cast<int>(row);
    const double f = row - k;
    for (int c = 0; c < Cols; ++c)
        scratch_[c] = table_[k][c] + f * (table_[k + 1][c] - table_[k][c]);
    for (int c = 0; c < Cols; ++c)
        result.v[c] = scratch_[c];
    result.v[ColRow] = row;
    return 0;
}

} // namespace prenmoor
