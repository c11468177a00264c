/*
 * Builds two engine records in memory, a locomotive and then a stationary engine, for make_eng_cyl
 * to encode in that order. The values are stored directly, so they must already be as the record
 * holds them, not as the form shows them.
 */
#include "PrenmoorSamples.h"

namespace prenmoor {

std::vector<shed::PrenmoorEngine> SampleEngines()
{
    std::vector<shed::PrenmoorEngine> out;

    shed::PrenmoorEngine loco{};
    shed::SetNameText(loco.Name, "Pacific 20x28");
    loco.Loco = 1;
    loco.Lap = 1.6;
    loco.Lead = 0.25;
    loco.Lex = 0;
    loco.Pw = 1.75;
    loco.Perim = 22;
    loco.Cd = 0.8;
    loco.Xicv = 0.09;
    loco.N = 1.3;
    loco.M = 1.3001; // the form shows 1.3 and adds 0.0001 when it reads it
    loco.CS = 4.5;
    loco.Po = 250;
    loco.Suptemp = 370;
    loco.Dp = 20;
    loco.Stroke = 28;
    loco.Nc = 2;
    loco.Db = 5.5;
    loco.Wdia = 80;
    loco.Pex = 0;
    out.push_back(loco);

    shed::PrenmoorEngine mill{};
    shed::SetNameText(mill.Name, "Mill engine 18x36");
    mill.Loco = 0;
    mill.Lap = 1.6; // the valve of the sample gear
    mill.Lead = 0.25;
    mill.Lex = 0;
    mill.Pw = 1.75;
    mill.Perim = 18;
    mill.Cd = 0.8;
    mill.Xicv = 0.06;
    mill.N = 1.3;
    mill.M = 1.3001;
    mill.CS = 3;
    mill.Po = 150;
    mill.Suptemp = 250;
    mill.Dp = 18;
    mill.Stroke = 36;
    mill.Nc = 1;
    // Blast orifice and wheel diameter are used by locomotives only; the range check skips them
    // for this engine, so 0 passes though their range excludes it.
    mill.Db = 0;
    mill.Wdia = 0;
    mill.Pex = 0; // exhaust to atmosphere
    out.push_back(mill);

    return out;
}

} // namespace prenmoor
