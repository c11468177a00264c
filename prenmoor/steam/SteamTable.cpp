/*
 * Fills the saturated-steam table row by row from the IF97 functions and checks the result.
 * BuildTable does not judge its own values, so CheckTable has to run on the finished table before
 * it is written.
 */
#include "SteamTable.h"

#include "If97.h"

#include <cmath>

namespace steamgen {

Table BuildTable()
{
    Table t{};
    for (int k = 0; k < Rows; ++k) {
        const double T = k + 273.15;
        Row& r = t[k];
        // Row 373 is 646.15 K and still below 647.096 K; row 374 is 647.15 K and takes the other
        // branch.
        if (T < if97::Tc) {
            const if97::Saturation sat = if97::SaturationAt(T);
            r[VolLiquid] = sat.liquid.v;
            r[VolVapour] = sat.vapour.v;
            r[EnthLiquid] = sat.liquid.h;
            r[EnthVapour] = sat.vapour.h;
            r[EntrLiquid] = sat.liquid.s;
            r[EntrVapour] = sat.vapour.s;
        } else {
            const if97::State crit = if97::Region3(if97::rhoc, if97::Tc);
            r[VolLiquid] = r[VolVapour] = crit.v;
            r[EnthLiquid] = r[EnthVapour] = crit.h;
            r[EntrLiquid] = r[EntrVapour] = crit.s;
        }
        r[Pressure] = if97::SaturationPressure(T);
    }
    return t;
}

std::string CheckTable(const Table& table)
{
    for (int k = 0; k < Rows; ++k) {
        for (int c = 0; c < Cols; ++c)
            if (!std::isfinite(table[k][c]))
                return "row " + std::to_string(k) + ", column " + std::to_string(c) + " is not a finite number";
        // Written as a negated comparison, so equal pressures fail too; they would make the
        // divisor zero when the lookup interpolates between the rows.
        if (k > 0 && !(table[k][Pressure] > table[k - 1][Pressure]))
            return "the pressure of row " + std::to_string(k) + " does not exceed that of row " + std::to_string(k - 1);
        // Row 374 is exempt because its hf and hg are the same critical value.
        if (k + 273.15 < if97::Tc && !(table[k][EnthLiquid] < table[k][EnthVapour]))
            return "row " + std::to_string(k) + ": hf is not below hg";
    }
    return {};
}

} // namespace steamgen
