#include "ValveGear.h"

#include "Constructions.h"
#include "FloatMath.h"
#include "GearResultFiles.h"
#include "TextTools.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kestrow {

std::string ConstructionWords(Construction c)
{
    switch (c) {
    case Construction::TailPin:
        return "the eccentric rod cannot reach the tail pin of the expansion link";
    case Construction::LeverFoot:
        return "the anchor link cannot reach the foot of the combination lever";
    case Construction::SuspensionPin:
        return "the suspension link cannot reach the radius rod";
    case Construction::Die:
        return "the radius rod does not meet the link slot";
    case Construction::MidGearArmEnd:
        return "the lifting arm cannot reach the radius rod in mid gear";
    case Construction::None:
        break;
    }
    return "a construction finds no point";
}

std::string UnassembledWarning(int step, Construction c)
{
    return "The gear cannot be assembled at step " + std::to_string(step) + " (crank angle " +
           std::to_string(2 * step) + " deg.): " + ConstructionWords(c) +
           ". The positions from before are kept there, so the results are not reliable.";
}

std::string UnsettledWarning(int step)
{
    return "The valve position did not settle within " + std::to_string(MaxValvePasses) + " passes at step " +
           std::to_string(step) + " (crank angle " + std::to_string(2 * step) + " deg.). The results are not reliable.";
}

TValveGear::TValveGear(plat::IUserInterface& ui, ISweepObserver* observer)
    : causeSource_(*this), ui_(ui, causeSource_), observer_(observer), replacer_(&plat::FileReplacer::Default())
{
}

std::string TValveGear::FaultCause() const
{
    // A construction of the mid gear or of this step that found no point
    // left a stale point that the rest works with; a fault after it is its
    // doing. Otherwise the stage at which the fault is met names it (a
    // construction that misses its point within a valve iteration that runs
    // away is a symptom of the runaway).
    const GearStage stage = stepMissing_ != Construction::None ? StageOf(stepMissing_) : stage_;
    return GearCauseText(stage, engine_, step_, armAngle_);
}

void TValveGear::SetFiles(const std::string& workDir, plat::FileReplacer& replacer)
{
    workDir_ = workDir;
    replacer_ = &replacer;
}

// ---------------------------------------------------------------------------
// Mid gear

double TValveGear::LoadEngine(const shed::KestrowEngine& r)
{
    // The name up to and including its NUL; the bytes after it keep theirs.
    shed::EngineName name = engine_.Name;
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = r.Name[i];
        if (r.Name[i] == '\0')
            break;
    }
    engine_ = r;
    engine_.Name = name;
    ui_.Begin();
    stepMissing_ = Construction::None;
    inValvePass_ = false;
    try {
        BuildMidGear();
    } catch (plat::EMathError& e) {
        ui_.Explain(e);
        throw;
    }
    // A mid gear built through a domain error holds not-a-number: every
    // sweep of it faults for that cause.
    midGearCause_ = ui_.DomainCause();
    stage_ = GearStage::None;
    return mid_.armAngle;
}

void TValveGear::BuildMidGear()
{
    const shed::KestrowEngine& e = engine_;
    const double beta = e.Bset * Pi * (1.0 / 180);
    // Radius-rod pin to lever foot.
    const double Lp = e.ValveType == 1 ? e.Comb : e.Comb - e.CombTop;

    // Radius-rod pin in mid gear, crank on a dead centre; the die sits at
    // the trunnion, so the pin lies Radrod from it.
    stage_ = GearStage::MidLeverPin;
    const double y6 =
        e.ValveType * e.CombTop * fp::Sqrt(fp::Chk(1 - fp::Div(e.Mcrank * e.Mcrank, 4 * Lp * Lp)), ui_) + e.PrVs;
    stage_ = GearStage::MidRodAngle;
    const double alpha = fp::ArcSin(fp::Div(y6 - e.CrtoLtv, e.Radrod), ui_);
    mid_.rodAngle = alpha;
    const double x6 = e.CrtoLt + e.Radrod * std::cos(alpha);

    // Tail pin in mid gear; the eccentric rod spans it and the return crank.
    stage_ = GearStage::MidEccentricRod;
    const double tailY = e.CrtoLtv - e.TtoT * std::cos(beta - alpha);
    const double tailX = e.CrtoLt - e.TtoT * std::sin(beta - alpha);
    mid_.eccRodLength = fp::Sqrt(fp::Chk(e.Rcrank * e.Rcrank + tailY * tailY + tailX * tailX), ui_);

    // Lifting arm in mid gear.
    stage_ = GearStage::MidArmEnd;
    int found;
    if (e.RadiusRodType == 1) {
        // The arm end lies on the radius-rod line, the forward meeting.
        mid_.suspensionSide = 0;
        found = IntersectLineCircle(ui_, 0, mid_.armEndX, mid_.armEndY, e.Larm, e.CrtoLa, e.CrtoLav, e.CrtoLt,
                                    e.CrtoLtv, x6, y6);
    } else {
        // The suspension link hangs from the arm end to its point on the rod.
        mid_.suspensionSide = fp::Gt(e.CrtoLa, e.CrtoLt) ? 1 : 0;
        const double sx = e.CrtoLt + std::cos(alpha) * (e.Radrod - e.Susploc);
        const double sy = e.CrtoLtv + std::sin(alpha) * (e.Radrod - e.Susploc);
        found = IntersectCircles(ui_, mid_.suspensionSide, mid_.armEndX, mid_.armEndY, e.Susp, sx, sy, e.Larm, e.CrtoLa,
                                 e.CrtoLav);
    }
    if (!found)
        stepMissing_ = Construction::MidGearArmEnd; // the angle below comes from the arm end kept
    stage_ = GearStage::MidArmAngle;
    mid_.armAngle = fp::ArcSin(fp::Div(e.CrtoLav - mid_.armEndY, e.Larm), ui_);
    mid_.armAngleDeg = mid_.armAngle * 180 / Pi;

    stage_ = GearStage::MidReturnCrank;
    mid_.returnCrankAngle = std::atan2(tailY, tailX);
    mid_.returnCrankLength = fp::Sqrt(fp::Chk(e.Rcrank * e.Rcrank + e.Mcrank * e.Mcrank / 4 +
                                              e.ValveType * e.Rcrank * e.Mcrank * std::sin(mid_.returnCrankAngle)),
                                      ui_);

    if (observer_)
        observer_->MidGearBuilt(*this);
    if (!found) {
        ui_.MessageBox(std::string("The gear cannot be assembled in mid gear: ") +
                           (e.RadiusRodType != 1 ? "the lifting arm and the suspension link cannot meet"
                                                 : ConstructionWords(Construction::MidGearArmEnd)) +
                           ". The lifting-arm position from before is kept, so the mid-gear "
                           "angle is not reliable.",
                       "Message", plat::Buttons::Ok, GearCauseText(GearStage::MidArmEnd, e, 0, 0));
    }
}

// ---------------------------------------------------------------------------
// One crank step

void TValveGear::Unassembled(int step, Construction c)
{
    // Within the valve iteration only the last pass counts.
    if (inValvePass_) {
        if (passMissing_ == Construction::None)
            passMissing_ = c;
        return;
    }
    if (stepMissing_ == Construction::None)
        stepMissing_ = c;
    if (diagnostics_.firstUnassembledStep < 0) {
        diagnostics_.firstUnassembledStep = step;
        diagnostics_.firstUnassembledConstruction = c;
    }
}

void TValveGear::SolveStep(int s, int direction)
{
    step_ = s;
    stepMissing_ = Construction::None;
    const shed::KestrowEngine& e = engine_;
    double* x = joints_.x[s];
    double* y = joints_.y[s];
    const double g = e.ValveType == 1 ? 1.0 : -1.0;
    const double R = e.Mcrank / 2;
    const double theta = direction * s * Pi / 90;

    x[CrankCentre] = 0;
    y[CrankCentre] = 0;
    // Inside admission starts at the front dead centre, outside at the back.
    x[CrankPin] = g * R * std::cos(theta);
    y[CrankPin] = -g * R * std::sin(theta);
    stage_ = GearStage::Crosshead;
    x[Crosshead] = x[CrankPin] + fp::Sqrt(fp::Chk(e.Conrod * e.Conrod - y[CrankPin] * y[CrankPin]), ui_);
    y[Crosshead] = 0;
    pistonPos_[s] = x[Crosshead] - e.Conrod;
    x[Trunnion] = e.CrtoLt;
    y[Trunnion] = e.CrtoLtv;
    x[Weighshaft] = e.CrtoLa;
    y[Weighshaft] = e.CrtoLav;

    SolveLink(s, direction);

    x[DropArmPin] = x[Crosshead] - e.LetoDa;
    y[DropArmPin] = -e.Dlink;

    // The lifting arm; on a suspension-link gear with the weighshaft ahead
    // of the link it points back.
    const double psi = armAngle_ + mid_.armAngle;
    y[ArmEnd] = e.CrtoLav - e.Larm * std::sin(psi);
    if (e.RadiusRodType != 1 && mid_.suspensionSide == 1)
        x[ArmEnd] = e.CrtoLa - e.Larm * std::cos(psi);
    else
        x[ArmEnd] = e.CrtoLa + e.Larm * std::cos(psi);

    SolveValve(s);
    travel_[s] = x[ValvePin];
    if (s == 0)
        results_.dieDeflection = y[Trunnion] - y[Die];
}

void TValveGear::SolveLink(int s, int direction)
{
    const shed::KestrowEngine& e = engine_;
    double* x = joints_.x[s];
    double* y = joints_.y[s];
    const double theta = direction * s * Pi / 90;
    const double beta = e.Bset * Pi * (1.0 / 180);
    const double alpha = mid_.rodAngle;

    const double b = theta - mid_.returnCrankAngle;
    x[ReturnCrankPin] = e.Rcrank * std::sin(b);
    y[ReturnCrankPin] = e.Rcrank * std::cos(b);

    stage_ = GearStage::TailPin;
    if (!IntersectCircles(ui_, 1, x[TailPin], y[TailPin], e.TtoT, e.CrtoLt, e.CrtoLtv, mid_.eccRodLength,
                          x[ReturnCrankPin], y[ReturnCrankPin]))
        Unassembled(s, Construction::TailPin);

    // The tail-to-trunnion line from the upward vertical, clockwise; 0 in mid gear.
    double& link = results_.linkAngle;
    link = std::atan2(e.CrtoLt - x[TailPin], e.CrtoLtv - y[TailPin]) - beta + alpha;
    // The slot is an arc of radius Radrod through the trunnion.
    x[SlotCentre] = e.CrtoLt + e.Radrod * std::cos(link - alpha);
    y[SlotCentre] = e.CrtoLtv - e.Radrod * std::sin(link - alpha);

    if (!fp::Ge(link, results_.linkMin))
        results_.linkMin = link;
    if (fp::Gt(link, results_.linkMax))
        results_.linkMax = link;
}

// The valve-pin x is what is solved for: everything else follows from it.
void TValveGear::SolveValve(int s)
{
    double x = joints_.x[s][DropArmPin];
    int passes = 0;
    bool settled = true;
    inValvePass_ = true;
    for (;;) {
        const double xPrev = x;
        passMissing_ = Construction::None;
        PlaceCombinationLever(s, x);
        const double error = RadiusRodError(s); // leaves the stage at the valve iteration
        x = fp::Chk(x - 0.9 * error);           // a valve pin that runs away is an overflow
        ++passes;
        if (!fp::Gt(std::fabs(fp::Div(x - xPrev, x)), 1e-6))
            break;
        if (passes >= MaxValvePasses) {
            settled = false;
            break;
        }
    }
    inValvePass_ = false;
    diagnostics_.valvePasses[s] = passes;
    // The points placed in the last pass stay in the row; a construction
    // that found no point in it leaves the gear unassembled at this step.
    if (passMissing_ != Construction::None)
        Unassembled(s, passMissing_);
    if (!settled && diagnostics_.firstUnsettledStep < 0)
        diagnostics_.firstUnsettledStep = s;
    joints_.x[s][ValvePin] = x;
}

void TValveGear::PlaceCombinationLever(int s, double xv)
{
    const shed::KestrowEngine& e = engine_;
    double* x = joints_.x[s];
    double* y = joints_.y[s];
    // Foot to valve pin.
    const double a = e.ValveType == 1 ? e.Comb - e.CombTop : e.Comb;
    x[ValvePin] = xv;
    y[ValvePin] = e.PrVs;
    stage_ = GearStage::LeverFoot;
    if (!IntersectCircles(ui_, 1, x[LeverFoot], y[LeverFoot], a, x[ValvePin], y[ValvePin], e.Alink, x[DropArmPin],
                          y[DropArmPin]))
        Unassembled(s, Construction::LeverFoot);
    // Inside admission: foot, valve pin, radius-rod pin; outside: foot,
    // radius-rod pin, valve pin.
    x[RadiusRodPin] = fp::Chk(x[ValvePin] + fp::Div(e.ValveType * (x[ValvePin] - x[LeverFoot]) * e.CombTop, a));
    y[RadiusRodPin] = fp::Chk(y[ValvePin] + fp::Div(e.ValveType * (y[ValvePin] - y[LeverFoot]) * e.CombTop, a));
}

// Places the die (and the suspension pin) for the trial and returns by how
// much the radius rod is too long.
double TValveGear::RadiusRodError(int s)
{
    const shed::KestrowEngine& e = engine_;
    double* x = joints_.x[s];
    double* y = joints_.y[s];
    if (e.RadiusRodType == 1) {
        // The rod is the line through its pin and the arm end; the die its
        // smaller-x meeting with the slot.
        stage_ = GearStage::Die;
        if (!IntersectLineCircle(ui_, 1, x[Die], y[Die], e.Radrod, x[SlotCentre], y[SlotCentre], x[RadiusRodPin],
                                 y[RadiusRodPin], x[ArmEnd], y[ArmEnd]))
            Unassembled(s, Construction::Die);
    } else {
        stage_ = GearStage::SuspensionPin;
        if (!IntersectCircles(ui_, 1, x[SuspensionPin], y[SuspensionPin], e.Radrod - (e.Radrod - e.Susploc),
                              x[RadiusRodPin], y[RadiusRodPin], e.Susp, x[ArmEnd], y[ArmEnd]))
            Unassembled(s, Construction::SuspensionPin);
        stage_ = GearStage::Die;
        if (!IntersectLineCircle(ui_, 1, x[Die], y[Die], e.Radrod, x[SlotCentre], y[SlotCentre], x[RadiusRodPin],
                                 y[RadiusRodPin], x[SuspensionPin], y[SuspensionPin]))
            Unassembled(s, Construction::Die);
    }
    stage_ = GearStage::ValveIteration; // a rod that runs away with the valve pin
    const double dx = x[RadiusRodPin] - x[Die];
    const double dy = y[RadiusRodPin] - y[Die];
    return fp::Sqrt(fp::Chk(dx * dx + dy * dy), ui_) - e.Radrod;
}

// ---------------------------------------------------------------------------
// The sweep

void TValveGear::RunSweep(double angleDegrees) { Run(angleDegrees, true); }

SweepOutcome TValveGear::Sweep(double angleDegrees)
{
    Run(angleDegrees, false);
    return {results_, travel_, Warnings()};
}

std::vector<std::string> TValveGear::Warnings() const
{
    std::vector<std::string> w;
    for (const SweepWarning& sw : WarningsWithDetails())
        w.push_back(sw.text);
    return w;
}

std::vector<SweepWarning> TValveGear::WarningsWithDetails() const
{
    const SweepDiagnostics& d = diagnostics_;
    std::vector<SweepWarning> w;
    if (d.firstUnassembledStep >= 0)
        w.push_back(
            {UnassembledWarning(d.firstUnassembledStep, d.firstUnassembledConstruction),
             GearCauseText(StageOf(d.firstUnassembledConstruction), engine_, d.firstUnassembledStep, armAngle_)});
    if (d.firstUnsettledStep >= 0)
        w.push_back({UnsettledWarning(d.firstUnsettledStep),
                     GearCauseText(GearStage::ValveIteration, engine_, d.firstUnsettledStep, armAngle_)});
    return w;
}

void TValveGear::Run(double angleDegrees, bool writeFiles)
{
    ui_.Begin(midGearCause_);
    stepMissing_ = Construction::None;
    inValvePass_ = false;
    stage_ = GearStage::ArmAngle;
    try {
        armAngle_ = fp::Chk(angleDegrees * Pi * (1.0 / 180));
        direction_ = fp::Gt(armAngle_, 0) ? 1 : -1;
        results_.armAngle = armAngle_;
        results_.direction = direction_;
    } catch (plat::EMathError& e) {
        ui_.Explain(e);
        throw;
    }

    // Nothing of an earlier sweep is carried over but the stale cells.
    results_.revolution = {};
    results_.midGearArmAngle = mid_.armAngle;
    results_.eccRodLength = mid_.eccRodLength;
    results_.returnCrankLength = mid_.returnCrankLength;
    results_.returnCrankAngle = mid_.returnCrankAngle;
    diagnostics_.firstUnassembledStep = -1;
    diagnostics_.firstUnassembledConstruction = Construction::None;
    diagnostics_.firstUnsettledStep = -1;

    const auto showWarnings = [this] {
        for (const SweepWarning& w : WarningsWithDetails())
            ui_.MessageBox(w.text, "Message", plat::Buttons::Ok, w.detail);
    };

    try {
        SolveStep(0, direction_); // alone, for the die deflection
        if (observer_)
            observer_->FirstStepSolved(*this);

        // The link extremes always include mid gear.
        results_.linkMin = 0;
        results_.linkMax = 0;
        for (int s = 0; s < StepsPerRevolution; ++s)
            SolveStep(s, direction_);
        step_ = StepsPerRevolution;
        stepMissing_ = Construction::None;

        // Centred on the mean of the two dead-centre positions of the pin.
        results_.travelCentre = (travel_[0] + travel_[90]) * 0.5;
        for (int s = 0; s < StepsPerRevolution; ++s)
            travel_[s] = travel_[s] - results_.travelCentre;
        const std::string resultsText = writeFiles
                                            ? ResultsFileText(shed::NameText(engine_.Name), armAngle_ * 180 * (1 / Pi),
                                                              pistonPos_.data(), travel_.data(), StepsPerRevolution)
                                            : std::string();
        travel_[StepsPerRevolution] = travel_[0];
        pistonPos_[StepsPerRevolution] = pistonPos_[0];

        ShowResults();
        for (int j = 0; j < EventCount; ++j)
            travel_[shed::valve_slot::FirstEvent + j] = results_.revolution.events.percent[j];
        travel_[shed::valve_slot::Mark] = shed::valve_slot::MarkValue;
        if (writeFiles)
            WriteGearResultFiles(
                {shed::NameText(engine_.Name), armAngle_ * 180 * (1 / Pi), resultsText, &travel_, Warnings()}, workDir_,
                *replacer_, ui_);
    } catch (plat::EMathError& e) {
        // A floating-point fault: what was found wrong before it still counts.
        // An overflow in the valve iteration is a trial valve pin running
        // away, wherever it is first squared.
        if (inValvePass_ && dynamic_cast<const plat::EOverflow*>(&e) != nullptr)
            stage_ = GearStage::ValveIteration;
        ui_.Explain(e);
        showWarnings();
        throw;
    } catch (const plat::Exception&) {
        showWarnings();
        throw;
    }
    stage_ = GearStage::None;
    showWarnings();
}

void TValveGear::ShowResults()
{
    const shed::KestrowEngine& e = engine_;
    stage_ = GearStage::Oval;
    oval_.stroke = e.Mcrank;
    oval_.scale = 6 * e.Slap;
    oval_.levels.lapHigh = 0.5 + fp::Div(e.Slap, oval_.scale);
    oval_.levels.lapLow = 0.5 - fp::Div(e.Slap, oval_.scale);
    oval_.levels.portHigh = 0.5 + fp::Div(e.Slap + e.Port, oval_.scale);
    oval_.levels.portLow = 0.5 - fp::Div(e.Slap + e.Port, oval_.scale);
    for (int i = 0; i < StepsPerRevolution; ++i)
        oval_.curve[i] = {fp::Div(pistonPos_[i], oval_.stroke) + 0.5, fp::Div(travel_[i], oval_.scale) + 0.5};
    if (observer_)
        observer_->OvalReady(*this);

    stage_ = GearStage::Events;
    results_.revolution = AnalyseRevolution(travel_.data(), pistonPos_.data(), e);
    if (observer_)
        observer_->EventsReady(*this);
}

} // namespace kestrow
