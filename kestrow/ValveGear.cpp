/*
 * Computes the motion of a valve gear over one revolution of the crank and derives the valve
 * events, leads and port openings from it. LoadEngine must come first: it copies the dimensions
 * and works out the mid-gear geometry that every step uses. RunSweep then solves the steps, each
 * placing its pins in a row of X and Y and iterating the valve pin until the radius rod fits, and
 * collects PistonPos and Travel. WriteResultsFile, ShowResults and WriteValveFile work on those
 * shared tables in that order, since the first of them also centres the travel.
 */
#include "ValveGear.h"
#include "TextTools.h"

#include "Errors.h"
#include "FastFormat.h"
#include "FloatMath.h"
#include "NumFmt.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kestrow {

namespace {

// LabelName indexes this table with the enumerator's value, so the names must stand in the order
// of ResultLabel.
constexpr const char* LabelNames[ResultLabelCount] = {
    "LbMid_deg", "LbDieDef", "LbEccRod", "LbRetcrank", "LbAngleText", "LbAngle", "LbLinkmin",
    "LbLinkmax", "LbAdmB",   "LbAdmF",   "LbCoB",      "LbCoF",       "LbExB",   "LbExF",
    "LbCpB",     "LbCpF",    "LbLeadB",  "LbLeadF",    "LbPopB",      "LbPopF",
};

// The event table: search sign (times ValveType) and search level, which is
// +-1 times the steam lap (lap = true) or the exhaust lap.
struct EventRule {
    int signTimesValveType;
    int levelSign;
    bool steamLap;
    ResultLabel label;
};
// The row order is part of the results: rows 0 to 3 are the front events and 4 to 7 the back ones,
// ShowResults picks its percentage formula by that, NotFoundEventPercent relies on the kinds
// repeating every four rows, and RunSweep stores the percentages in this order.
constexpr EventRule EventRules[EventCount] = {
    {-1, -1, false, ResultLabel::LbCpF},  // compression, front
    {-1, +1, true, ResultLabel::LbAdmF},  // admission, front
    {+1, -1, true, ResultLabel::LbCoF},   // cut-off, front
    {+1, +1, false, ResultLabel::LbExF},  // release, front
    {+1, -1, false, ResultLabel::LbCpB},  // compression, back
    {+1, +1, true, ResultLabel::LbAdmB},  // admission, back
    {-1, -1, true, ResultLabel::LbCoB},   // cut-off, back
    {-1, +1, false, ResultLabel::LbExB},  // release, back
};

const char* ConstructionText(Construction c)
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
    return "";
}

// The crank angle of a step, theta = direction * step * pi / 90, and its
// cosine and sine, kept for both senses of rotation (the same values as
// computed afresh; they only save the time of computing them).
struct StepTrig {
    // The first index is DirectionIndex: 0 for direction 1, 1 for direction -1. A step is 2
    // degrees, so step 45 holds the values for a quarter turn, 45 * pi / 90 = pi / 2.
    double c[2][StepsPerRevolution];
    double s[2][StepsPerRevolution];
    StepTrig()
    {
        for (int d = 0; d < 2; ++d) {
            const int direction = d == 0 ? 1 : -1;
            for (int step = 0; step < StepsPerRevolution; ++step) {
                const double theta = direction * step * Pi / 90;
                c[d][step] = std::cos(theta);
                s[d][step] = std::sin(theta);
            }
        }
    }
};
const StepTrig& Trig()
{
    static const StepTrig table;
    return table;
}

// Gives -1 for a direction other than 1 and -1; callers then compute afresh instead of indexing
// the tables.
inline int DirectionIndex(int direction) { return direction == 1 ? 0 : direction == -1 ? 1 : -1; }

// Comparing bit patterns instead of values makes a cache key exact: 0.0 and -0.0 count as
// different, and a NaN matches itself.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

} // namespace

const char* LabelName(ResultLabel label) { return LabelNames[static_cast<int>(label)]; }

// The substitute percentage depends on the kind alone: event 5 is the back admission, 5 % 4 = 1,
// and gets 0, while event 7 is the back release, 7 % 4 = 3, and gets 100.
double NotFoundEventPercent(int event)
{
    const int kind = event % 4; // 0 compression, 1 admission, 2 cut-off, 3 release
    return (kind == 1 || kind == 2) ? 0.0 : 100.0;
}

std::string UnassembledWarning(int step, Construction c)
{
    return "The gear cannot be assembled at step " + std::to_string(step) + " (crank angle " +
           std::to_string(2 * step) + " deg.): " + ConstructionText(c) +
           ". The positions from before are kept there, so the results are not reliable.";
}

std::string UnsettledWarning(int step)
{
    return "The valve position did not settle within " + std::to_string(MaxValvePasses) +
           " passes at step " + std::to_string(step) + " (crank angle " + std::to_string(2 * step) +
           " deg.). The results are not reliable.";
}

TValveGear::TValveGear(plat::IUserInterface& ui, IResultsView* view) : ui_(ui), view_(view) {}

// During the side-by-side solve a dialog must not appear, since the group may be solved again.
// Throwing instead takes control to SolveRevolution, which restores the group and repeats it with
// the real user interface, where the dialog then shows.
plat::Answer TValveGear::FastUi::MessageBox(const std::string&, const std::string&, plat::Buttons)
{
    throw FastPathAbort{};
}
void TValveGear::FastUi::ErrorBox(const std::string&) { throw FastPathAbort{}; }
void TValveGear::FastUi::MathErrorBox(const std::string&) { throw FastPathAbort{}; }

// The text is kept even without a view, so it can be read back from LabelText after a headless
// run.
void TValveGear::SetLabel(ResultLabel label, const std::string& text)
{
    LabelText[static_cast<int>(label)] = text;
    if (view_)
        view_->LabelChanged(label, text);
}

std::string TValveGear::F(double v) const { return FormatGeneral4(v, DecimalSeparator); }

void TValveGear::NoteMissing(int s, Construction c)
{
    // Within a pass of the valve iteration only the last pass counts.
    if (passMissing_) {
        // The first construction that fails in a pass is the one reported, because the later ones
        // build on its stale point. The valve loops set this back to None before each pass.
        if (*passMissing_ == Construction::None)
            *passMissing_ = c;
        return;
    }
    RecordMissing(s, c);
}

void TValveGear::RecordMissing(int s, Construction c)
{
    // Side by side, the steps do not finish strictly in order and the group may yet be abandoned,
    // so the note is kept per step; SolveRevolution picks the lowest step later. The first note of
    // a step stays, so a missing tail pin outranks a failure in its valve passes.
    if (fastMode_) {
        if (stepMissing_[s] == Construction::None)
            stepMissing_[s] = c;
        return;
    }
    if (FirstUnassembledStep < 0) {
        FirstUnassembledStep = s;
        FirstUnassembledConstruction = c;
    }
}

// ---------------------------------------------------------------------------
// The two constructions

namespace {

// The two constructions, inline for the valve iteration.
[[gnu::always_inline]] inline int Circles(plat::IUserInterface& ui, int selector, double& px, double& py,
                                          double r1, double x1, double y1, double r0, double x0, double y0)
{
    // The law of cosines gives the angle u at centre 0 between the line of centres and the wanted
    // point; selector 1 turns by -u from that line, any other by +u. With both radii 5 and centres
    // (0, 0) and (6, 0), cos u = 36 / 60 = 0.6, so selector 1 gives (3, -4) and the other (3, 4).
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // An infinite squared distance is an overflow, not a pair of circles too
    // far apart to meet.
    const double d = fp::Sqrt(fp::Chk(dx * dx + dy * dy), ui);
    // On this return px and py keep what the caller put in, which is how a pin keeps its former
    // place. Coincident centres have d = 0 and leave here too, so the division below does not meet
    // a zero distance.
    if (fp::Le(r0 + r1, d) || fp::Ge(std::fabs(r0 - r1), d))
        return 0; // no touching solutions are taken
    const double u = fp::ArcCos(fp::Div(r0 * r0 + d * d - r1 * r1, 2 * r0 * d), ui);
    double h;
    // The arctangent covers only directions to the right, so phi adds Pi when centre 1 lies to the
    // left: from (0, 0) to (-6, 0) it becomes Pi. Centres above each other have no slope and get
    // plus or minus HalfPi from the sign of y1 - y0.
    if (fp::Ne(x1, x0))
        h = std::atan(fp::Div(y1 - y0, x1 - x0));
    else
        h = fp::Div((y1 - y0) * HalfPi, std::fabs(y1 - y0));
    const double phi = fp::Ge(x1, x0) ? h : h + Pi;
    const double v = selector == 1 ? phi - u : phi + u;
    px = x0 + r0 * std::cos(v);
    py = y0 + r0 * std::sin(v);
    return 1;
}

[[gnu::always_inline]] inline int LineCircle(plat::IUserInterface& ui, int selector, double& px, double& py,
                                             double r, double cx, double cy, double ax, double ay, double bx,
                                             double by)
{
    // The points lie on the endless line through a and b, not just between them. Selector 1 takes
    // the intersection with the smaller x, or the lower one on a vertical line.
    const double s = selector == 1 ? -1.0 : 1.0;
    // A vertical line has no slope, so its points come straight from the circle equation. Here a
    // line that just touches the circle does give its point.
    if (fp::Eq(bx, ax)) {
        if (fp::Gt(std::fabs(cx - bx), r))
            return 0;
        px = bx;
        py = cy + s * fp::Sqrt(r * r - (bx - cx) * (bx - cx), ui);
        return 1;
    }
    // Putting y = w * x + m into the circle equation leaves a quadratic in x, with D a quarter of
    // its discriminant. For radius 5 about (0, 0) and the line y = 3, w = 0, k = 3, p = 0 and D =
    // 25 - 9 = 16, so selector 1 gives (-4, 3).
    const double w = fp::Div(by - ay, bx - ax);
    const double m = by - w * bx;
    const double k = m - cy;
    const double p = cx - w * k;
    const double D = fp::Chk(p * p - (1 + w * w) * (k * k + cx * cx - r * r));
    if (D <= 0)
        return 0; // a tangent line counts as no intersection
    px = fp::Div(p + s * fp::Sqrt(D, ui), 1 + w * w);
    py = w * px + m;
    return 1;
}

} // namespace

int TValveGear::IntersectCircles(plat::IUserInterface& ui, int selector, double& px, double& py,
                                 double r1, double x1, double y1, double r0, double x0, double y0)
{
    return Circles(ui, selector, px, py, r1, x1, y1, r0, x0, y0);
}

int TValveGear::IntersectLineCircle(plat::IUserInterface& ui, int selector, double& px, double& py,
                                    double r, double cx, double cy, double ax, double ay, double bx,
                                    double by)
{
    return LineCircle(ui, selector, px, py, r, cx, cy, ax, ay, bx, by);
}

// ---------------------------------------------------------------------------
// Mid gear

double TValveGear::LoadEngine(const shed::KestrowEngine& r)
{
    // The name up to and including its NUL; the bytes after it keep theirs.
    for (std::size_t i = 0; i < Name.size(); ++i) {
        Name[i] = r.Name[i];
        if (r.Name[i] == '\0')
            break;
    }
    Conrod = r.Conrod;
    Mcrank = r.Mcrank;
    Rcrank = r.Rcrank;
    CrtoLt = r.CrtoLt;
    CrtoLtv = r.CrtoLtv;
    CrtoLa = r.CrtoLa;
    CrtoLav = r.CrtoLav;
    TtoT = r.TtoT;
    Bset = r.Bset;
    Radrod = r.Radrod;
    Larm = r.Larm;
    Alink = r.Alink;
    Dlink = r.Dlink;
    LetoDa = r.LetoDa;
    PrVs = r.PrVs;
    Comb = r.Comb;
    CombTop = r.CombTop;
    Slap = r.Slap;
    Elap = r.Elap;
    Port = r.Port;
    ValveType = r.ValveType;
    RadiusRodType = r.RadiusRodType;
    Susp = r.Susp;
    Susploc = r.Susploc;

    const double beta = Bset * Pi * (1.0 / 180);
    // Lp is the lever length that swings by half of Mcrank on a dead centre, and the root below is
    // the cosine of that swing. With Mcrank 24 and Lp 20 it is sqrt(1 - 576 / 1600) = 0.8, so the
    // pin stands 0.8 * CombTop above or below PrVs, depending on the sign of ValveType.
    const double Lp = ValveType == 1 ? Comb : Comb - CombTop;

    // Radius-rod pin in mid gear, crank on a dead centre.
    const double y6 =
        ValveType * CombTop * fp::Sqrt(fp::Chk(1 - fp::Div(Mcrank * Mcrank, 4 * Lp * Lp)), ui_) + PrVs;
    const double alpha = fp::ArcSin(fp::Div(y6 - CrtoLtv, Radrod), ui_);
    // Kept for SolveLinkAt, which measures the swing of the link from this mid-gear position.
    MidGearRodAngle = alpha;
    const double x6 = CrtoLt + Radrod * std::cos(alpha);

    // Tail pin in mid gear and the eccentric rod over it.
    const double tailY = CrtoLtv - TtoT * std::cos(beta - alpha);
    const double tailX = CrtoLt - TtoT * std::sin(beta - alpha);
    // This is the hypotenuse over the return crank and the distance from crank centre to tail pin,
    // because the return crank stands at a right angle to that line on both dead centres. With
    // Rcrank 5 and a tail pin 12 away the rod is 13 long, and in mid gear the link then stands the
    // same on either dead centre.
    EccRodLength = fp::Sqrt(fp::Chk(Rcrank * Rcrank + (CrtoLtv - TtoT * std::cos(beta - alpha)) *
                                                          (CrtoLtv - TtoT * std::cos(beta - alpha)) +
                                        (CrtoLt - TtoT * std::sin(beta - alpha)) *
                                            (CrtoLt - TtoT * std::sin(beta - alpha))),
                            ui_);

    // Lifting arm in mid gear.
    int found;
    // With type 1 the end of the lifting arm lies on the line of the radius rod itself. Otherwise
    // a link of length Susp hangs between the arm and a point of the rod that is Susploc from its
    // pin.
    if (RadiusRodType == 1) {
        SuspensionSide = 0;
        found = IntersectLineCircle(ui_, 0, MidArmEndX, MidArmEndY, Larm, CrtoLa, CrtoLav, CrtoLt,
                                    CrtoLtv, x6, y6);
    } else {
        // The side chosen here is used again in SolveStepHead, which sets the arm end to the left
        // or right of the weighshaft by it; the two must agree or the arm would jump between mid
        // gear and the sweep.
        SuspensionSide = fp::Gt(CrtoLa, CrtoLt) ? 1 : 0;
        const double sx = CrtoLt + std::cos(alpha) * (Radrod - Susploc);
        const double sy = CrtoLtv + std::sin(alpha) * (Radrod - Susploc);
        found = IntersectCircles(ui_, SuspensionSide, MidArmEndX, MidArmEndY, Susp, sx, sy, Larm,
                                 CrtoLa, CrtoLav);
    }
    // Positive means that the arm points down: an end 5 below the weighshaft with Larm 10 gives
    // arcsin(0.5), 30 degrees, shown as " down ".
    MidGearArmAngle = fp::ArcSin(fp::Div(CrtoLav - MidArmEndY, Larm), ui_);
    MidGearArmAngleDeg = MidGearArmAngle * 180 / Pi;

    ReturnCrankAngle = std::atan2(tailY, tailX);
    // Law of cosines again: the result is the distance between the main crank pin, Mcrank / 2 from
    // the centre, and the return crank pin, Rcrank from it. For ValveType 1 or -1 the sign
    // accounts for the main crank standing on opposite sides.
    ReturnCrankLength = fp::Sqrt(fp::Chk(Rcrank * Rcrank + Mcrank * Mcrank / 4 +
                                         ValveType * Rcrank * Mcrank * std::sin(ReturnCrankAngle)),
                                 ui_);

    SetLabel(ResultLabel::LbMid_deg, std::string(fp::Gt(MidGearArmAngle, 0) ? " down " : " up ") +
                                         F(std::fabs(MidGearArmAngleDeg)) + " deg. ");
    // Reported only at the end, so that all mid-gear figures and the label are already set when
    // the box appears. The arm end is then still the earlier one, because the construction did not
    // write it.
    if (!found) {
        const bool susp = RadiusRodType != 1;
        ui_.MessageBox(std::string("The gear cannot be assembled in mid gear: ") +
                           (susp ? "the lifting arm and the suspension link cannot meet"
                                 : ConstructionText(Construction::MidGearArmEnd)) +
                           ". The lifting-arm position from before is kept, so the mid-gear "
                           "angle is not reliable.",
                       "Message");
    }
    return MidGearArmAngle;
}

// ---------------------------------------------------------------------------
// One crank step

void TValveGear::SolveStep(int direction)
{
    // The order is fixed: the valve iteration starts from the drop arm pin and needs the slot
    // centre and arm end of the head, and the tail reads the valve pin and die that the iteration
    // leaves.
    const int s = Step;
    SolveStepHead(s, direction);
    SolveValveAt(s);
    SolveStepTail(s);
}

// Everything of a step that comes before the valve: crank, crosshead,
// piston position, the fixed points, the link, drop arm and lifting arm.
void TValveGear::SolveStepHead(int s, int direction)
{
    double* x = X[s];
    double* y = Y[s];
    // For valve types other than 1 the crank starts on the opposite dead centre, which also turns
    // the sign of the piston position at each step.
    const double g = ValveType == 1 ? 1.0 : -1.0;
    const double R = Mcrank / 2;
    const int d = DirectionIndex(direction);
    double cosTheta, sinTheta;
    if (d >= 0 && s >= 0 && s < StepsPerRevolution) {
        cosTheta = Trig().c[d][s];
        sinTheta = Trig().s[d][s];
    } else {
        const double theta = direction * s * Pi / 90;
        cosTheta = std::cos(theta);
        sinTheta = std::sin(theta);
    }

    x[CrankCentre] = 0;
    y[CrankCentre] = 0;
    x[CrankPin] = g * R * cosTheta;
    y[CrankPin] = -g * R * sinTheta;
    // The crosshead runs on the line y = 0, so the rod, the crank pin's height and the horizontal
    // distance form a right triangle. A crank pin higher than the rod is long would make the
    // argument negative.
    x[Crosshead] =
        x[CrankPin] + fp::Sqrt(fp::Chk(Conrod * Conrod - y[CrankPin] * y[CrankPin]), *solveUi_);
    y[Crosshead] = 0;
    // Subtracting the rod length centres the stroke on zero. With Mcrank 24 and ValveType 1 the
    // position is 12 at step 0 and -12 at step 90; the event percentages and the oval diagram rely
    // on that range.
    PistonPos[s] = x[Crosshead] - Conrod;
    x[Trunnion] = CrtoLt;
    y[Trunnion] = CrtoLtv;
    x[Weighshaft] = CrtoLa;
    y[Weighshaft] = CrtoLav;

    SolveLinkAt(s, direction);

    x[DropArmPin] = x[Crosshead] - LetoDa;
    y[DropArmPin] = -Dlink;

    // The angle typed by the user is relative to mid gear, so the mid-gear angle is added. The sum
    // stays the same for a whole sweep, hence its sine and cosine are computed again only when its
    // bits change.
    const double psi = ArmAngle + MidGearArmAngle;
    if (!psiKnown_ || Bits(psi) != psiBits_) {
        sinPsi_ = std::sin(psi);
        cosPsi_ = std::cos(psi);
        psiBits_ = Bits(psi);
        psiKnown_ = true;
    }
    y[ArmEnd] = CrtoLav - Larm * sinPsi_;
    if (RadiusRodType != 1 && SuspensionSide == 1)
        x[ArmEnd] = CrtoLa - Larm * cosPsi_;
    else
        x[ArmEnd] = CrtoLa + Larm * cosPsi_;
}

void TValveGear::SolveStepTail(int s)
{
    // This is still the raw valve pin position; WriteResultsFile subtracts TravelCentre from it
    // later.
    Travel[s] = X[s][ValvePin];
    if (s == 0)
        DieDeflection = Y[s][Trunnion] - Y[s][Die];
}

// Holds each input of SolveLinkAt apart from step and direction. A dimension newly used there must
// be added here too, or the cache would go on returning positions for the old value.
TValveGear::LinkKey TValveGear::CurrentLinkKey() const
{
    return {{Bits(ReturnCrankAngle), Bits(Rcrank), Bits(TtoT), Bits(CrtoLt), Bits(CrtoLtv),
             Bits(EccRodLength), Bits(Bset), Bits(MidGearRodAngle), Bits(Radrod)}};
}

// Must run for cached steps as well, since a repeated sweep starts with fresh extremes. As
// RunSweep sets both to zero, the range includes zero even if the link swings to one side only.
void TValveGear::UpdateLinkMinMax()
{
    if (!fp::Ge(LinkAngle, LinkMin))
        LinkMin = LinkAngle;
    if (fp::Gt(LinkAngle, LinkMax))
        LinkMax = LinkAngle;
}

void TValveGear::SolveLink(int direction) { SolveLinkAt(Step, direction); }

void TValveGear::SolveLinkAt(int s, int direction)
{
    double* x = X[s];
    double* y = Y[s];

    const int d = DirectionIndex(direction);
    const bool cacheable = d >= 0 && s >= 0 && s < StepsPerRevolution;
    if (cacheable) {
        const LinkKey key = CurrentLinkKey();
        // One changed dimension makes the whole cache useless, for both directions, so all cells
        // are dropped before the new key is trusted.
        if (!(key == linkKey_)) {
            linkKey_ = key;
            for (auto& row : linkCache_)
                for (auto& cell : row)
                    cell.valid = false;
        }
        const LinkSolution& c = linkCache_[d][s];
        if (c.valid) {
            x[ReturnCrankPin] = c.rcx;
            y[ReturnCrankPin] = c.rcy;
            x[TailPin] = c.tailX;
            y[TailPin] = c.tailY;
            LinkAngle = c.linkAngle;
            x[SlotCentre] = c.slotX;
            y[SlotCentre] = c.slotY;
            UpdateLinkMinMax();
            return;
        }
    }

    const double theta = direction * s * Pi / 90;
    const double beta = Bset * Pi * (1.0 / 180);
    const double alpha = MidGearRodAngle;

    const double b = theta - ReturnCrankAngle;
    // Sine for x and cosine for y put the pin a quarter turn from the tail pin's direction at
    // theta = 0, which is the arrangement that LoadEngine used for the rod length.
    x[ReturnCrankPin] = Rcrank * std::sin(b);
    y[ReturnCrankPin] = Rcrank * std::cos(b);

    const bool tailFound = IntersectCircles(*solveUi_, 1, x[TailPin], y[TailPin], TtoT, CrtoLt, CrtoLtv,
                                            EccRodLength, x[ReturnCrankPin], y[ReturnCrankPin]);
    if (!tailFound)
        NoteMissing(s, Construction::TailPin);

    // The arctangent is the tilt of the tail pin from straight below the trunnion. In mid gear on
    // a dead centre it equals beta - alpha, so LinkAngle is zero there.
    LinkAngle = std::atan2(CrtoLt - x[TailPin], CrtoLtv - y[TailPin]) - beta + alpha;
    // The slot is an arc of radius Radrod about this point, which itself lies Radrod from the
    // trunnion. With LinkAngle zero it falls on the mid-gear radius-rod pin, so a rod of that
    // length reaches the slot at the trunnion.
    x[SlotCentre] = CrtoLt + Radrod * std::cos(LinkAngle - alpha);
    y[SlotCentre] = CrtoLtv - Radrod * std::sin(LinkAngle - alpha);

    UpdateLinkMinMax();

    // A step without a tail pin is not cached: its stale pin depends on what the row held before,
    // and the missing construction has to be noted again each time.
    if (cacheable && tailFound)
        linkCache_[d][s] = {true, x[ReturnCrankPin], y[ReturnCrankPin], x[TailPin], y[TailPin],
                            LinkAngle, x[SlotCentre], y[SlotCentre]};
}

void TValveGear::SolveValve() { SolveValveAt(Step); }

void TValveGear::SolveValveAt(int s)
{
    // The drop arm pin's x is the first guess; the result of the previous step is not used, so
    // steps stay independent of each other.
    double x = X[s][DropArmPin];
    int passes = 0;
    Construction missing = Construction::None;
    bool settled = true;
    passMissing_ = &missing;
    for (;;) {
        const double xPrev = x;
        missing = Construction::None;
        const double e = ValvePass(s, x);
        // Each pass corrects the valve by nine tenths of the rod's length error: from x = 10 with
        // e = 0.5 it moves to 9.55. The change of 0.45 is about 0.047 of x, far above the limit of
        // 1e-6, so another pass follows.
        x = fp::Chk(x - 0.9 * e); // a valve pin that runs away is an overflow
        ++passes;
        if (!fp::Gt(std::fabs(fp::Div(x - xPrev, x)), 1e-6))
            break;
        if (passes >= MaxValvePasses) {
            settled = false;
            break;
        }
    }
    // The pointer refers to a local variable and has to be cleared before that goes away. From
    // here on NoteMissing records directly again.
    passMissing_ = nullptr;
    FinishValve(s, x, passes, missing, settled);
}

// The valve pin of the last pass, and what the pass left to report: the
// points placed in the last pass stay in the row, and a construction that
// found no point in that pass leaves the gear unassembled at this step.
void TValveGear::FinishValve(int s, double x, int passes, Construction missing, bool settled)
{
    if (s >= 0 && s < StepsPerRevolution)
        ValvePasses[s] = passes;
    if (missing != Construction::None)
        RecordMissing(s, missing);
    // Like a missing construction, this is kept per step while a group may still be abandoned, and
    // directly otherwise.
    if (!settled) {
        if (fastMode_)
            stepUnsettled_[s] = true;
        else if (FirstUnsettledStep < 0)
            FirstUnsettledStep = s;
    }
    // PlaceLeverAt stored the position that the last pass started from; this replaces it by the
    // corrected one, which SolveStepTail copies to Travel.
    X[s][ValvePin] = x;
}

// The valve iterations of several steps side by side, pass for pass: the
// same arithmetic as SolveValveAt for each, in one stream of instructions,
// so that the processor works on them at once.
void TValveGear::SolveValveLanes(int first)
{
    double x[Lanes];
    int passes[Lanes];
    Construction missing[Lanes];
    bool run[Lanes], settled[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        x[l] = X[first + l][DropArmPin];
        passes[l] = 0;
        missing[l] = Construction::None;
        run[l] = true;
        settled[l] = true;
    }
    int running = Lanes;
    while (running > 0) {
        for (int l = 0; l < Lanes; ++l) {
            // A lane that has finished is not touched again, so its position, pass count and
            // points are the same as if it had been solved alone.
            if (!run[l])
                continue;
            const double prev = x[l];
            missing[l] = Construction::None;
            // Each lane has its own note, so a failure in one step is not credited to its
            // neighbour.
            passMissing_ = &missing[l];
            const double e = ValvePass(first + l, x[l]);
            x[l] = fp::Chk(x[l] - 0.9 * e);
            ++passes[l];
            if (!fp::Gt(std::fabs(fp::Div(x[l] - prev, x[l])), 1e-6)) {
                run[l] = false;
                --running;
            } else if (passes[l] >= MaxValvePasses) {
                run[l] = false;
                settled[l] = false;
                --running;
            }
        }
    }
    passMissing_ = nullptr;
    for (int l = 0; l < Lanes; ++l)
        FinishValve(first + l, x[l], passes[l], missing[l], settled[l]);
}

void TValveGear::PlaceCombinationLever(double xv) { PlaceLever(Step, xv); }

void TValveGear::PlaceLever(int s, double xv)
{
    double rx, ry;
    PlaceLeverAt(s, xv, rx, ry);
}

double TValveGear::RadiusRodError() { return RodError(Step); }

double TValveGear::RodError(int s) { return RodErrorAt(s, X[s][RadiusRodPin], Y[s][RadiusRodPin]); }

double TValveGear::ValvePass(int s, double xv)
{
    // The pin goes from the first half to the second in local variables, which gives the same
    // result as PlaceLever followed by RodError without reading the row back.
    double rx, ry;
    PlaceLeverAt(s, xv, rx, ry);
    return RodErrorAt(s, rx, ry);
}

// The points are worked on in locals and stored in the row as they are
// placed; a construction that finds no point leaves its cell's value.
inline void TValveGear::PlaceLeverAt(int s, double xv, double& rx, double& ry)
{
    double* x = X[s];
    double* y = Y[s];
    // The distance from valve pin to lever foot: the radius-rod pin lies outside that stretch for
    // ValveType 1 and within it otherwise.
    const double a = ValveType == 1 ? Comb - CombTop : Comb;
    const double vy = PrVs;
    x[ValvePin] = xv;
    y[ValvePin] = vy;
    double fx = x[LeverFoot], fy = y[LeverFoot];
    if (!Circles(*solveUi_, 1, fx, fy, a, xv, vy, Alink, x[DropArmPin], y[DropArmPin]))
        NoteMissing(s, Construction::LeverFoot);
    x[LeverFoot] = fx;
    y[LeverFoot] = fy;
    // Carries on the line from foot to valve pin by CombTop. With xv 10, fx 7, CombTop 2 and a 30,
    // ValveType 1 gives 10 + 3 * 2 / 30 = 10.2, and -1 gives 9.8.
    rx = fp::Chk(xv + fp::Div(ValveType * (xv - fx) * CombTop, a));
    ry = fp::Chk(vy + fp::Div(ValveType * (vy - fy) * CombTop, a));
    x[RadiusRodPin] = rx;
    y[RadiusRodPin] = ry;
}

inline double TValveGear::RodErrorAt(int s, double rx, double ry)
{
    double* x = X[s];
    double* y = Y[s];
    plat::IUserInterface& ui = *solveUi_;
    // Starting from the row's old values lets a failed construction store the same point again, so
    // the pass still has a die to measure from.
    double dx = x[Die], dy = y[Die];
    if (RadiusRodType == 1) {
        if (!LineCircle(ui, 1, dx, dy, Radrod, x[SlotCentre], y[SlotCentre], rx, ry, x[ArmEnd], y[ArmEnd]))
            NoteMissing(s, Construction::Die);
    } else {
        double sx = x[SuspensionPin], sy = y[SuspensionPin];
        // The first radius comes to Susploc, but the double subtraction can round differently in
        // the last bits, so shortening it could change results.
        if (!Circles(ui, 1, sx, sy, Radrod - (Radrod - Susploc), rx, ry, Susp, x[ArmEnd], y[ArmEnd]))
            NoteMissing(s, Construction::SuspensionPin);
        x[SuspensionPin] = sx;
        y[SuspensionPin] = sy;
        if (!LineCircle(ui, 1, dx, dy, Radrod, x[SlotCentre], y[SlotCentre], rx, ry, sx, sy))
            NoteMissing(s, Construction::Die);
    }
    x[Die] = dx;
    y[Die] = dy;
    // The error is positive when the pin is farther from the die than the rod is long, and the
    // valve loops answer that by moving the valve towards smaller x. At zero the rod fits exactly.
    return fp::Sqrt(fp::Chk((rx - dx) * (rx - dx) + (ry - dy) * (ry - dy)), ui) - Radrod;
}

// The revolution of a sweep: SolveStep for Step = 0 to 179, in order.
//
// It is solved several steps side by side, one group of steps after the
// other. The steps of a group do not depend on each other (each works in its
// own row of the tables, where a construction that finds no point leaves what
// its cell held; the link extremes are still updated in step order), so a
// group that finishes leaves exactly what its steps taken one after the other
// leave, and the first step that cannot be assembled or does not settle is
// the lowest. A domain error or a fault abandons the group: its rows, piston
// positions and link values are put back as they were before it, and from
// the first step of that group on the revolution is solved one step after
// the other, with its message boxes and its fault where they belong. So the
// stale cells that a step meets are always those of an earlier step or
// sweep, never those of the abandoned try.
void TValveGear::SolveRevolution(int direction)
{
    int next = 0; // first step not solved side by side
    if (DirectionIndex(direction) >= 0) {
        for (int s = 0; s < StepsPerRevolution; ++s) {
            stepMissing_[s] = Construction::None;
            stepUnsettled_[s] = false;
        }
        fastMode_ = true;
        solveUi_ = &fastUi_;
        // A group always takes Lanes whole rows starting at next, so Lanes has to divide
        // StepsPerRevolution or the last group would run past the tables.
        for (; next < StepsPerRevolution; next += Lanes) {
            SaveGroup(next);
            try {
                for (int l = 0; l < Lanes; ++l) {
                    Step = next + l;
                    SolveStepHead(next + l, direction);
                }
                SolveValveLanes(next);
            } catch (const FastPathAbort&) {
                RestoreGroup(next);
                break;
            } catch (const plat::Exception&) {
                RestoreGroup(next);
                break;
            }
            // Only a finished group gets its travel values. RestoreGroup can therefore leave
            // Travel and DieDeflection alone.
            for (int l = 0; l < Lanes; ++l)
                SolveStepTail(next + l);
        }
        fastMode_ = false;
        passMissing_ = nullptr;
        solveUi_ = &ui_;
        // Going upwards over the finished steps finds the lowest one with a problem. This has to
        // happen before the remaining steps are solved singly, because those record themselves
        // only if nothing is set yet.
        for (int s = 0; s < next; ++s) {
            if (stepMissing_[s] != Construction::None && FirstUnassembledStep < 0) {
                FirstUnassembledStep = s;
                FirstUnassembledConstruction = stepMissing_[s];
            }
            if (stepUnsettled_[s] && FirstUnsettledStep < 0)
                FirstUnsettledStep = s;
        }
    }
    SideBySideSteps = next;
    LastRevolutionSideBySide = next == StepsPerRevolution;
    // The member Step is the loop counter itself, since SolveStep takes its step from there.
    for (Step = next; Step < StepsPerRevolution; ++Step)
        SolveStep(direction);
    Step = StepsPerRevolution;
}

// What a group of steps solved side by side may change before it finishes
// (SolveStepTail, the valve travel and the pass counts come only after).
void TValveGear::SaveGroup(int first)
{
    // The size of each saved array covers a whole group, Lanes rows starting at first. The link
    // cache and the arm's sine and cosine are not saved, as their contents depend on their keys
    // and not on the outcome of a group.
    std::memcpy(saved_.x, X[first], sizeof saved_.x);
    std::memcpy(saved_.y, Y[first], sizeof saved_.y);
    std::memcpy(saved_.pistonPos, &PistonPos[first], sizeof saved_.pistonPos);
    saved_.linkAngle = LinkAngle;
    saved_.linkMin = LinkMin;
    saved_.linkMax = LinkMax;
}

void TValveGear::RestoreGroup(int first)
{
    std::memcpy(X[first], saved_.x, sizeof saved_.x);
    std::memcpy(Y[first], saved_.y, sizeof saved_.y);
    std::memcpy(&PistonPos[first], saved_.pistonPos, sizeof saved_.pistonPos);
    LinkAngle = saved_.linkAngle;
    LinkMin = saved_.linkMin;
    LinkMax = saved_.linkMax;
    for (int l = 0; l < Lanes; ++l) {
        stepMissing_[first + l] = Construction::None;
        stepUnsettled_[first + l] = false;
    }
}

// ---------------------------------------------------------------------------
// The sweep

void TValveGear::RunSweep(const std::string& angleText)
{
    // Only the first 29 characters of the text are converted, and the decimal separator is the
    // member's, not that of the C locale.
    const double value = plat::StrToFloat(angleText.substr(0, 29), DecimalSeparator);
    ArmAngle = fp::Chk(value * Pi * (1.0 / 180));
    // An angle of zero, exactly mid gear, counts as direction -1, like the upward angles.
    Direction = fp::Gt(ArmAngle, 0) ? 1 : -1;

    // Nothing of an earlier sweep is carried over but the stale cells.
    for (int j = 0; j < EventCount; ++j) {
        EventPos[j] = 0;
        EventPercent[j] = 0;
        EventFound[j] = false;
    }
    FirstUnassembledStep = -1;
    FirstUnassembledConstruction = Construction::None;
    FirstUnsettledStep = -1;

    // Held back until the sweep is over, so at most one box of each kind appears however many
    // steps are affected.
    const auto showWarnings = [this] {
        if (FirstUnassembledStep >= 0)
            ui_.MessageBox(UnassembledWarning(FirstUnassembledStep, FirstUnassembledConstruction),
                           "Message");
        if (FirstUnsettledStep >= 0)
            ui_.MessageBox(UnsettledWarning(FirstUnsettledStep), "Message");
    };

    try {
        // Step 0 is solved once on its own for the die deflection on the dead centre. The link
        // extremes are reset after it, so only the revolution itself counts for them.
        Step = 0;
        SolveStep(Direction);
        SetLabel(ResultLabel::LbDieDef, F(std::fabs(DieDeflection)));
        SetLabel(ResultLabel::LbEccRod, F(std::fabs(EccRodLength)));

        LinkMin = 0;
        LinkMax = 0;
        SolveRevolution(Direction);

        // Steps 0 and 90 are the two dead centres. With raw travels of 12 and 8 the centre is 10,
        // and the centred values become 2 and -2.
        TravelCentre = (Travel[0] + Travel[90]) * 0.5;
        WriteResultsFile();
        // Entry 180 closes the circle so that FindValveEvents can look at i + 1 for the last step.
        // It must be copied after WriteResultsFile has centred Travel[0], or the last interval
        // would contain a false jump.
        Travel[180] = Travel[0];
        PistonPos[180] = PistonPos[0];

        ShowResults();
        // The travel table doubles as the contents of valve.bin: entries 0 to 180 hold the travel,
        // 182 to 189 the event percentages in the order of EventRules.
        for (int j = 0; j < EventCount; ++j)
            Travel[182 + j] = EventPercent[j];
        Travel[190] = 2.0;
        WriteValveFile();
    } catch (const plat::Exception&) {
        // A floating-point fault: what was found wrong before it still counts.
        showWarnings();
        throw;
    }
    showWarnings();
}

namespace {

// printf's "%10i": the number right-aligned in 10 characters.
void AppendInt10(std::string& out, int v)
{
    // An int needs at most 11 characters with its sign, so 16 are enough. 358 gets seven blanks in
    // front; a number wider than 10 is written in full, as printf does.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const auto n = static_cast<std::size_t>(r.ptr - buf);
    if (n < 10)
        out.append(10 - n, ' ');
    out.append(buf, n);
}

} // namespace

void TValveGear::WriteResultsFile()
{
    const std::string path = plat::JoinPath(WorkDir, "results.txt");
    // Opening comes before the centring below, so a file that cannot be opened leaves Travel as
    // the steps left it.
    if (!FileWriter->Open(path)) {
        ui_.MessageBox("Can't open Results file", "Message");
        throw plat::EAbort("Can't open Results file");
    }
    // The text table ends its lines with CR LF.
    std::string& out = resultsText_;
    // The buffer is a member, so a later sweep can reuse the memory it has already grown to.
    out.clear();
    char header[400];
    std::snprintf(header, sizeof header, "%s: Lifting arm at %5.1f deg\r\n\r\n",
                  shed::NameText(Name).c_str(), ArmAngle * 180 * (1 / Pi));
    out += header;
    for (int s = 0; s < StepsPerRevolution; ++s) {
        // The travel is changed in place, not just for printing: the events, leads and openings
        // found later all need it centred, and a second call would shift it again.
        Travel[s] = Travel[s] - TravelCentre;
        out += "i=";
        AppendInt10(out, 2 * s);
        out += ", ";
        AppendFixed3Width10(out, PistonPos[s]);
        out += ", ";
        AppendFixed3Width10(out, Travel[s]);
        out += "\r\n";
    }
    const bool written = FileWriter->Write(out.data(), out.size());
    // Close stands first in the condition so that the file is closed even when writing failed. A
    // failing close counts as a failed write, since some errors are reported only then.
    if (!FileWriter->Close() || !written) {
        ui_.MessageBox("Can't write Results file", "Message");
        throw plat::EAbort("Can't write Results file");
    }
}

void TValveGear::WriteValveFile()
{
    unsigned char bytes[TravelTableSize * 8];
    for (int i = 0; i < TravelTableSize; ++i) {
        const std::uint64_t bits = Bits(Travel[i]);
        // Shifting writes the lowest byte first on any machine, whatever its own byte order. The
        // value 2.0 has the bits 0x4000000000000000 and so becomes seven zero bytes followed by
        // 0x40.
        for (int b = 0; b < 8; ++b)
            bytes[8 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    const std::string path = plat::JoinPath(WorkDir, "valve.bin");
    if (!FileWriter->Open(path)) {
        ui_.MessageBox("Cannot open Valve data file", "Message");
        throw plat::EAbort("Cannot open Valve data file");
    }
    const bool written = FileWriter->Write(bytes, sizeof bytes);
    if (!FileWriter->Close() || !written) {
        ui_.MessageBox("Cannot write Valve data file", "Message");
        throw plat::EAbort("Cannot write Valve data file");
    }
}

// ---------------------------------------------------------------------------
// Files

DiskFileWriter::~DiskFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DiskFileWriter::Open(const std::string& path)
{
    // A writer can be opened again without Close; the old descriptor would be lost otherwise.
    // Opening also empties an existing file.
    if (fd_ >= 0)
        ::close(fd_);
    do
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0;
}

bool DiskFileWriter::Write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return false;
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // The system may accept fewer bytes than offered, so the loop carries on with the rest. An
        // interruption by a signal before anything was written is simply tried again.
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool DiskFileWriter::Close()
{
    if (fd_ < 0)
        return false;
    // The descriptor is forgotten even when closing fails, because closing the same number again
    // could hit a file opened since by someone else.
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

OvalPoint TValveGear::OvalCurvePoint(int i) const
{
    // Maps the stroke to 0 to 1 and centres the travel on 0.5: with Mcrank 24, a piston position
    // of 12 gives 1 and one of -12 gives 0.
    return {fp::Div(PistonPos[i], OvalStroke) + 0.5, fp::Div(Travel[i], OvalScale) + 0.5};
}

void TValveGear::ShowResults()
{
    // The oval diagram: scale, lap and port lines, the curve.
    OvalStroke = Mcrank;
    // The height of the diagram stands for six steam laps, so the lap lines always fall at 0.5
    // plus and minus 1/6. A travel beyond three laps lies outside 0 to 1.
    OvalScale = 6 * Slap;
    OvalLapHigh = 0.5 + fp::Div(Slap, OvalScale);
    OvalLapLow = 0.5 - fp::Div(Slap, OvalScale);
    OvalPortHigh = 0.5 + fp::Div(Slap + Port, OvalScale);
    OvalPortLow = 0.5 - fp::Div(Slap + Port, OvalScale);
    for (int i = 0; i < StepsPerRevolution; ++i)
        OvalCurve[i] = OvalCurvePoint(i);
    if (view_)
        view_->DrawOval(*this);

    // Also sets EventFound, which decides below whether a position is converted at all.
    FindValveEvents(EventPos);
    const double R = Mcrank / 2;
    // The front events are measured from the +R end of the stroke and the back ones from the
    // other. With R = 12, a position of 6 is 6 * 100 / 12 * 0.5 = 25 percent for a front event and
    // 75 for a back one.
    for (int j = 0; j < EventCount; ++j) {
        if (!EventFound[j])
            EventPercent[j] = NotFoundEventPercent(j);
        else if (j < 4)
            EventPercent[j] = fp::Div((R - EventPos[j]) * 100, R) * 0.5;
        else
            EventPercent[j] = 100 - fp::Div((R - EventPos[j]) * 100, R) * 0.5;
    }
    FindTravelExtremes();

    // Lead is how far the valve has moved beyond the lap on a dead centre: a travel of 1.25 with a
    // lap of 1 gives 0.25, and a travel shorter than the lap gives a negative lead.
    LeadBack = std::fabs(Travel[0]) - Slap;
    LeadFront = std::fabs(Travel[90]) - Slap;
    if (ValveType == 1) {
        PortOpeningFront = TravelMax - Slap;
        PortOpeningBack = -TravelMin - Slap;
    } else {
        PortOpeningBack = TravelMax - Slap;
        PortOpeningFront = -TravelMin - Slap;
    }
    // Valve movement beyond the full port width does not open the port further, so the opening is
    // limited to Port.
    if (fp::Gt(PortOpeningBack, Port))
        PortOpeningBack = Port;
    if (fp::Gt(PortOpeningFront, Port))
        PortOpeningFront = Port;

    // An event that was not found shows a text here, while the substitute number in EventPercent
    // still goes to valve.bin.
    for (int j = 0; j < EventCount; ++j)
        SetLabel(EventRules[j].label, EventFound[j] ? F(EventPercent[j]) : EventNotFoundText);
    SetLabel(ResultLabel::LbLeadB, F(LeadBack));
    SetLabel(ResultLabel::LbLeadF, F(LeadFront));
    SetLabel(ResultLabel::LbPopB, F(PortOpeningBack));
    SetLabel(ResultLabel::LbPopF, F(PortOpeningFront));
}

void TValveGear::FindValveEvents(double (&eventPos)[EventCount])
{
    const double* t = Travel;
    const double* pos = PistonPos;
    for (int j = 0; j < EventCount; ++j) {
        const EventRule& rule = EventRules[j];
        // S and L turn every event into one test: S * t + L falls through zero. For front cut-off
        // with ValveType 1 and a lap of 1, S = 1 and L = -1, so the valve is sought where its
        // travel drops below 1.
        const int S = rule.signTimesValveType * ValveType;
        const double lap = rule.steamLap ? Slap : Elap;
        const double L = rule.levelSign > 0 ? lap : -lap;
        EventFound[j] = false;
        for (int i = 0; i < StepsPerRevolution; ++i) {
            if (fp::Gt(S * t[i] + L, 0) && fp::Lt(S * t[i + 1] + L, 0) &&
                fp::Lt(S * (t[i + 1] - t[i]), 0)) {
                // The crossing lies between two steps and is interpolated linearly. If the travel
                // goes from 1.2 to 0.8 through tStar = 1 while the piston goes from 5 to 4, the
                // event is at 4.5. Only the first crossing counts.
                const double tStar = -S * L;
                eventPos[j] = pos[i] + fp::Div((pos[i + 1] - pos[i]) * (tStar - t[i]), t[i + 1] - t[i]);
                EventFound[j] = true;
                break;
            }
        }
    }
}

void TValveGear::FindTravelExtremes()
{
    // Starting from zero keeps the maximum from being negative and the minimum from being
    // positive.
    TravelMax = 0;
    TravelMin = 0;
    for (int i = 0; i < StepsPerRevolution; ++i) {
        if (fp::Gt(Travel[i], TravelMax))
            TravelMax = Travel[i];
        if (!fp::Ge(Travel[i], TravelMin))
            TravelMin = Travel[i];
    }
}

void TValveGear::ShowReturnCrankAndLink()
{
    // Both captions describe the same stored angle from opposite sides: a ReturnCrankAngle of -10
    // degrees is shown as a lag of 80 for ValveType 1 and as a lead of 100 otherwise.
    if (ValveType == 1) {
        SetLabel(ResultLabel::LbAngleText, "Return crank lags main crank by");
        SetLabel(ResultLabel::LbAngle, F(ReturnCrankAngle * 180 / Pi + 90));
    } else {
        SetLabel(ResultLabel::LbAngleText, "Return crank leads main crank by");
        SetLabel(ResultLabel::LbAngle, F(90 - ReturnCrankAngle * 180 / Pi));
    }
    SetLabel(ResultLabel::LbLinkmin, F(LinkMin * 180 / Pi));
    SetLabel(ResultLabel::LbLinkmax, F(LinkMax * 180 / Pi));
    SetLabel(ResultLabel::LbRetcrank, F(ReturnCrankLength));
}

// Empties the label texts except the mid-gear angle and the die deflection, which stay on show.
// The figures behind the labels are not reset.
void TValveGear::ClearResults()
{
    for (ResultLabel l :
         {ResultLabel::LbAngleText, ResultLabel::LbAngle, ResultLabel::LbLinkmin, ResultLabel::LbLinkmax,
          ResultLabel::LbRetcrank, ResultLabel::LbAdmB, ResultLabel::LbAdmF, ResultLabel::LbCoB,
          ResultLabel::LbCoF, ResultLabel::LbExB, ResultLabel::LbExF, ResultLabel::LbCpB,
          ResultLabel::LbCpF, ResultLabel::LbLeadB, ResultLabel::LbLeadF, ResultLabel::LbPopB,
          ResultLabel::LbPopF, ResultLabel::LbEccRod})
        SetLabel(l, "");
}

} // namespace kestrow
