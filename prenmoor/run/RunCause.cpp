#include "RunCause.h"

#include "EngineFields.h"
#include "NumFmt.h"
#include "Wording.h"

#include <algorithm>
#include <cmath>

namespace prenmoor {

namespace {

using F = RunField;

// The record field of each box, in RunField's order; the form's own values
// (the blast discharge coefficient, the cover temperature and the speed) are
// no record field and have their labels here.
struct Box {
    int field; // a shed::PrenmoorField, or -1
    const char* label;
};
constexpr int NoField = -1;
constexpr int Of(shed::PrenmoorField f) { return static_cast<int>(f); }
using P = shed::PrenmoorField;
constexpr Box Boxes[RunFieldCount] = {
    {Of(P::Lap), nullptr},
    {Of(P::Lead), nullptr},
    {Of(P::Lex), nullptr},
    {Of(P::Pw), nullptr},
    {Of(P::Perim), nullptr},
    {Of(P::Cd), nullptr},
    {Of(P::Xicv), nullptr},
    {Of(P::N), nullptr},
    {Of(P::M), nullptr},
    {Of(P::CS), nullptr},
    {Of(P::Po), nullptr},
    {Of(P::Suptemp), nullptr},
    {Of(P::Dp), nullptr},
    {Of(P::Stroke), nullptr},
    {Of(P::Nc), nullptr},
    {Of(P::Db), nullptr},
    {NoField, "Blast Disch. coeff."},
    {Of(P::Wdia), nullptr},
    {Of(P::Pex), nullptr},
    {NoField, "Cover Temperature  (deg.C)"},
    {NoField, "Speed"},
    {Of(P::Loco), nullptr},
};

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
    const auto check = [&](double v, RunField field) {
        if (v == 0)
            zero.push_back(field);
    };
    check(e.SteamLapM, F::Lap);
    check(e.PortWidthM, F::Pw);
    check(e.PortPerimeterM, F::Perim);
    check(e.Cd, F::Cd);
    check(e.N, F::N);
    check(e.M, F::M);
    check(e.ConrodRatio, F::CS);
    check(e.BoreM, F::Dp);
    check(e.StrokeM, F::Stroke);
    check(e.Cylinders, F::Nc);
    if (e.Loco) {
        // The effective orifice is sqrt(Cb) x the orifice diameter.
        if (e.BlastOrificeM == 0 && f.Cb != 0)
            zero.push_back(F::Db);
        check(f.Cb, F::Cb);
        check(e.WheelM, F::Wdia);
    }
    check(f.Speed, F::Speed);
    return zero;
}

// What went wrong, and the boxes that go into it.
struct What {
    std::string text;
    std::vector<RunField> check;
    bool inRevolution = false;
};

What WhatFailed(const TRunFault& f)
{
    const TEngineInputs& e = f.Engine;
    switch (f.Stage) {
    case RunStage::ValveTravel:
        return {"the valve travel is not a number", {}};
    case RunStage::EngineInputs:
        return {"the effective blast orifice could not be worked out", {F::Cb, F::Db}};
    case RunStage::ChestSteam:
        return {"the chest steam could not be worked out", {F::Po, F::Suptemp}};
    case RunStage::PortFlow:
        if (e.Loco)
            return {"the port-flow constant could not be worked out",
                    {F::Perim, F::Cd, F::Lap, F::Dp, F::Stroke, F::Wdia, F::Speed}};
        return {"the port-flow constant could not be worked out",
                {F::Perim, F::Cd, F::Lap, F::Dp, F::Stroke, F::Speed}};
    case RunStage::Condensation:
        if (e.Loco)
            return {"the wall condensation constant could not be worked out",
                    {F::Dp, F::Stroke, F::Xicv, F::Po, F::Suptemp, F::Wdia, F::Speed}};
        return {"the wall condensation constant could not be worked out",
                {F::Dp, F::Stroke, F::Xicv, F::Po, F::Suptemp, F::Speed}};
    case RunStage::FlowFunctions:
        return {
            "the port flow of the expansion and compression indices could not be worked out "
            "(neither index can be 0 or 1)",
            {F::N, F::M}};
    case RunStage::Revolution:
        switch (f.Place.What) {
        case TEndPlace::Condensation:
            return {"the wall condensation could not be worked out", {F::Tcover, F::Po, F::N}, true};
        case TEndPlace::PistonPosition:
            return {"the piston position could not be worked out", {F::CS}, true};
        case TEndPlace::Pressure:
            // A connecting rod shorter than half the stroke cannot turn the crank.
            if (!(e.ConrodRatio >= 0.5))
                return {
                    "the piston position could not be worked out (the connecting rod must be at least half "
                    "the stroke)",
                    {F::CS},
                    true};
            return {
                "the cylinder pressure could not be integrated", {F::Lap, F::Lex, F::Pw, F::Xicv, F::N, F::M}, true};
        }
        break;
    case RunStage::Efficiency:
        return {"no steam was admitted to the cylinder, so the efficiency could not be worked out",
                {F::Lap, F::Lead, F::Pw}};
    case RunStage::BlastPipe:
        if (e.Loco)
            return {"the blast-pipe pressure could not be worked out", {F::Db, F::Cb, F::Perim, F::Nc}};
        return {"the exhaust pressure could not be worked out", {F::Pex}};
    case RunStage::Figures:
        return {"the performance figures could not be worked out", {F::Dp, F::Stroke, F::Wdia}};
    case RunStage::None:
        break;
    }
    return {"the run could not be worked out", {}};
}

} // namespace

std::string RunFieldText(RunField f) { return plat::LabelInText(RunFieldLabel(f)); }

const char* RunFieldLabel(RunField f)
{
    const Box& box = Boxes[static_cast<int>(f)];
    return box.field == NoField ? box.label : shed::FieldOf(static_cast<P>(box.field)).label;
}

bool TravelMissesPorts(const TValveTravel& v, const TEngineInputs& e)
{
    // The front end's steam port opens where the travel passes the steam lap
    // and its exhaust port where it passes the exhaust lap the other way;
    // the back end's sees the travel negated.
    const auto [lo, hi] = std::minmax_element(v.Front.begin(), v.Front.begin() + 181);
    const double lap = e.SteamLapM, exhaust = e.ExhaustLapM;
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
    if (!zero.empty())
        return text + ": " + List(zero) + " cannot be 0.";
    if (f.Valve != nullptr && f.Stage >= RunStage::Revolution && TravelMissesPorts(*f.Valve, e))
        return text +
               (f.ValveFromFile ? ": the valve travel in valve.bin does not fit this engine's laps: press "
                                  "Reset valvegear"
                                : ": the valve travel of the gear does not fit this engine's laps: choose "
                                  "another gear or cut-off") +
               ".";
    if (f.Stage == RunStage::ValveTravel)
        return text + (f.ValveFromFile ? ": valve.bin is damaged: press Reset valvegear." : ".");
    if (!what.check.empty())
        return text + ": check " + List(what.check) + ".";
    return text + ".";
}

} // namespace prenmoor
