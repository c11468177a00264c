/*
 * Turns the place where a run stopped into one sentence: the run, the quantity that failed, and
 * what to do about it. RunCauseText puts it together from WhatFailed, which maps the stage to a
 * text and the boxes behind it, and from two checks that can give a sharper hint, ZeroFields and
 * TravelMissesPorts. The hints are tried in order and the first that applies ends the sentence.
 * Nothing is recorded here; it all comes from the TRunFault passed in, and comparisons of its
 * stage rely on the order of RunStage.
 */
#include "RunCause.h"

#include "EngineFields.h"
#include "NumFmt.h"
#include "Wording.h"

#include <algorithm>
#include <cmath>

namespace prenmoor {

namespace {

using P = shed::PrenmoorField;
using V = FormValue;

// The labels of the form's own values, in FormValue's order.
constexpr const char* FormValueLabels[] = {"Blast Disch. coeff.", "Cover Temperature  (deg.C)", "Speed", "Engine name"};

std::string List(const std::vector<RunField>& fields)
{
    std::vector<std::string> labels;
    for (const RunField f : fields)
        labels.push_back(RunFieldText(f));
    return plat::ListInText(labels);
}

// The boxes a run cannot do with at 0.
std::vector<RunField> ZeroFields(const TRunFault& f)
{
    const TEngineInputs& e = f.Engine;
    std::vector<RunField> zero;
    // Only an exact 0 is reported; a negative value or a NaN passes and is left to the stage's own
    // list of boxes.
    const auto check = [&](double v, RunField field) {
        if (v == 0)
            zero.push_back(field);
    };
    // The order of these checks is the order in which the boxes appear in the sentence.
    check(e.SteamLapM, P::Lap);
    check(e.PortWidthM, P::Pw);
    check(e.PortPerimeterM, P::Perim);
    check(e.Cd, P::Cd);
    check(e.N, P::N);
    check(e.M, P::M);
    check(e.ConrodRatio, P::CS);
    check(e.BoreM, P::Dp);
    check(e.StrokeM, P::Stroke);
    check(e.Cylinders, P::Nc);
    if (e.Loco) {
        // The effective orifice is sqrt(Cb) x the orifice diameter.
        if (e.BlastOrificeM == 0 && f.Cb != 0)
            zero.push_back(P::Db);
        // With Cb at 0 the effective orifice is 0 whatever the diameter, so only Cb is named then;
        // the diameter is blamed only when Cb is not 0.
        check(f.Cb, V::Cb);
        check(e.WheelM, P::Wdia);
    }
    check(f.Speed, V::Speed);
    return zero;
}

// What went wrong, and the boxes that go into it.
struct What {
    std::string text;
    std::vector<RunField> check;
    // Set only for faults inside a revolution, where the crank degree and the end mean something;
    // RunCauseText then adds them to the text.
    bool inRevolution = false;
};

// Picks the text by stage and, within a revolution, by the part being worked out. An empty list of
// boxes means there is none to point at, and the sentence then ends without "check".
What WhatFailed(const TRunFault& f)
{
    const TEngineInputs& e = f.Engine;
    switch (f.Stage) {
    case RunStage::ValveTravel:
        return {"the valve travel is not a number", {}};
    case RunStage::EngineInputs:
        return {"the effective blast orifice could not be worked out", {V::Cb, P::Db}};
    case RunStage::ChestSteam:
        return {"the chest steam could not be worked out", {P::Po, P::Suptemp}};
    case RunStage::PortFlow:
        // A locomotive's speed is in mph, so the wheel diameter goes into the result as well; a
        // stationary engine's is already in rpm, and its list leaves the wheel out.
        if (e.Loco)
            return {"the port-flow constant could not be worked out",
                    {P::Perim, P::Cd, P::Lap, P::Dp, P::Stroke, P::Wdia, V::Speed}};
        return {"the port-flow constant could not be worked out",
                {P::Perim, P::Cd, P::Lap, P::Dp, P::Stroke, V::Speed}};
    case RunStage::Condensation:
        if (e.Loco)
            return {"the wall condensation constant could not be worked out",
                    {P::Dp, P::Stroke, P::Xicv, P::Po, P::Suptemp, P::Wdia, V::Speed}};
        return {"the wall condensation constant could not be worked out",
                {P::Dp, P::Stroke, P::Xicv, P::Po, P::Suptemp, V::Speed}};
    case RunStage::FlowFunctions:
        return {
            "the port flow of the expansion and compression indices could not be worked out "
            "(neither index can be 0 or 1)",
            {P::N, P::M}};
    case RunStage::Revolution:
        switch (f.Place.What) {
        case TEndPlace::Condensation:
            return {"the wall condensation could not be worked out", {V::Tcover, P::Po, P::N}, true};
        case TEndPlace::PistonPosition:
            return {"the piston position could not be worked out", {P::CS}, true};
        // The rod ratio is tested first because a short rod spoils the piston position the
        // pressure depends on: 0.4 is reported as the rod, 0.5 passes. Written as a negated
        // comparison, the test also catches a NaN.
        case TEndPlace::Pressure:
            // A connecting rod shorter than half the stroke cannot turn the crank.
            if (!(e.ConrodRatio >= 0.5))
                return {
                    "the piston position could not be worked out (the connecting rod must be at least half "
                    "the stroke)",
                    {P::CS},
                    true};
            return {
                "the cylinder pressure could not be integrated", {P::Lap, P::Lex, P::Pw, P::Xicv, P::N, P::M}, true};
        }
        // Reached only if Place.What is none of the three parts; the general text at the end is
        // used then.
        break;
    case RunStage::Efficiency:
        return {"no steam was admitted to the cylinder, so the efficiency could not be worked out",
                {P::Lap, P::Lead, P::Pw}};
    case RunStage::BlastPipe:
        if (e.Loco)
            return {"the blast-pipe pressure could not be worked out", {P::Db, V::Cb, P::Perim, P::Nc}};
        return {"the exhaust pressure could not be worked out", {P::Pex}};
    case RunStage::Figures:
        return {"the performance figures could not be worked out", {P::Dp, P::Stroke, P::Wdia}};
    case RunStage::None:
        break;
    }
    return {"the run could not be worked out", {}};
}

} // namespace

std::string RunFieldText(RunField f) { return plat::LabelInText(RunFieldLabel(f)); }

const char* RunFieldLabel(RunField f)
{
    // The index is meaningful only together with the record flag, and it is not range-checked: a
    // new FormValue needs its label at the same position in FormValueLabels.
    return f.record ? shed::FieldOf(static_cast<P>(f.index)).label : FormValueLabels[f.index];
}

bool TravelMissesPorts(const TValveTravel& v, const TEngineInputs& e)
{
    // The front end's steam port opens where the travel passes the steam lap
    // and its exhaust port where it passes the exhaust lap the other way;
    // the back end's sees the travel negated.
    const auto [lo, hi] = std::minmax_element(v.Front.begin(), v.Front.begin() + 181);
    const double lap = e.SteamLapM, exhaust = e.ExhaustLapM;
    // All four openings must happen within entries 0 to 180, and just touching a lap does not
    // count. With a lap of 0.025 m and no exhaust lap, travel from -0.07 to 0.08 opens all four; a
    // peak of only 0.02 misses the front steam port. The negated form makes a NaN lap count as a
    // miss.
    return !(*hi > lap) || !(*lo < -exhaust) || !(-*lo > lap) || !(-*hi < -exhaust);
}

std::string RunCauseText(const TRunFault& f)
{
    const TEngineInputs& e = f.Engine;
    std::string text = "Run of " + e.Name + " at " + plat::ShortFigure(f.Speed) + (e.Loco ? " mph" : " rpm") +
                       ", cover temperature " + plat::ShortFigure(f.Tcover) + " deg C: ";
    const What what = WhatFailed(f);
    text += what.text;
    if (what.inRevolution)
        text += " at crank angle " + std::to_string(f.Place.Degree) + (f.Place.Degree == 1 ? " degree" : " degrees") +
                " of the " + (f.End == FrontEnd ? "front" : "back") + " end";

    // Before the engine is converted its values are not known.
    const std::vector<RunField> zero = f.Stage > RunStage::EngineInputs ? ZeroFields(f) : std::vector<RunField>{};
    // A box at 0 outranks the other hints, since it explains the fault by itself.
    if (!zero.empty())
        return text + ": " + List(zero) + " cannot be 0.";
    // Tried only from the revolution onward, because the earlier stages do not depend on whether
    // the ports open. The remedy differs by source: a file can be written again, a travel made in
    // memory needs another gear or cut-off.
    if (f.Valve != nullptr && f.Stage >= RunStage::Revolution && TravelMissesPorts(*f.Valve, e))
        return text +
               (f.ValveFromFile ? ": the valve travel in valve.bin does not fit this engine's laps: press "
                                  "Reset valvegear"
                                : ": the valve travel of the gear does not fit this engine's laps: choose "
                                  "another gear or cut-off") +
               ".";
    // This stage names no boxes, so the file's remedy is added here; a table from memory gets just
    // the full stop.
    if (f.Stage == RunStage::ValveTravel)
        return text + (f.ValveFromFile ? ": valve.bin is damaged: press Reset valvegear." : ".");
    if (!what.check.empty())
        return text + ": check " + List(what.check) + ".";
    return text + ".";
}

} // namespace prenmoor
