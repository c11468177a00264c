#include "ValveGear.h"

#include "Errors.h"
#include "FloatMath.h"
#include "NumFmt.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kestrow {

namespace {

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

// Folder prefix for a file name.
std::string InDir(const std::string& dir, const char* name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + '/' + name;
}

} // namespace

const char* LabelName(ResultLabel label) { return LabelNames[static_cast<int>(label)]; }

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

void TValveGear::SetLabel(ResultLabel label, const std::string& text)
{
    LabelText[static_cast<int>(label)] = text;
    if (view_)
        view_->LabelChanged(label, text);
}

std::string TValveGear::F(double v) const { return plat::FormatGeneral(v, 4, DecimalSeparator); }

void TValveGear::NoteMissing(Construction c)
{
    if (tracking_) {
        if (passMissing_ == Construction::None)
            passMissing_ = c;
        return;
    }
    if (FirstUnassembledStep < 0) {
        FirstUnassembledStep = Step;
        FirstUnassembledConstruction = c;
    }
}

// ---------------------------------------------------------------------------
// The two constructions

int TValveGear::IntersectCircles(plat::IUserInterface& ui, int selector, double& px, double& py,
                                 double r1, double x1, double y1, double r0, double x0, double y0)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double d = fp::Sqrt(dx * dx + dy * dy, ui);
    if (fp::Le(r0 + r1, d) || fp::Ge(std::fabs(r0 - r1), d))
        return 0; // no touching solutions are taken
    const double u = fp::ArcCos(fp::Div(r0 * r0 + d * d - r1 * r1, 2 * r0 * d), ui);
    double h;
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

int TValveGear::IntersectLineCircle(plat::IUserInterface& ui, int selector, double& px, double& py,
                                    double r, double cx, double cy, double ax, double ay, double bx,
                                    double by)
{
    const double s = selector == 1 ? -1.0 : 1.0;
    if (fp::Eq(bx, ax)) {
        if (fp::Gt(std::fabs(cx - bx), r))
            return 0;
        px = bx;
        py = cy + s * fp::Sqrt(r * r - (bx - cx) * (bx - cx), ui);
        return 1;
    }
    const double w = fp::Div(by - ay, bx - ax);
    const double m = by - w * bx;
    const double k = m - cy;
    const double p = cx - w * k;
    const double D = p * p - (1 + w * w) * (k * k + cx * cx - r * r);
    if (fp::Le(D, 0))
        return 0; // a tangent line counts as no intersection
    px = fp::Div(p + s * fp::Sqrt(D, ui), 1 + w * w);
    py = w * px + m;
    return 1;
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
    const double Lp = ValveType == 1 ? Comb : Comb - CombTop;

    // Radius-rod pin in mid gear, crank on a dead centre.
    const double y6 =
        ValveType * CombTop * fp::Sqrt(1 - fp::Div(Mcrank * Mcrank, 4 * Lp * Lp), ui_) + PrVs;
    const double alpha = fp::ArcSin(fp::Div(y6 - CrtoLtv, Radrod), ui_);
    MidGearRodAngle = alpha;
    const double x6 = CrtoLt + Radrod * std::cos(alpha);

    // Tail pin in mid gear and the eccentric rod over it.
    const double tailY = CrtoLtv - TtoT * std::cos(beta - alpha);
    const double tailX = CrtoLt - TtoT * std::sin(beta - alpha);
    EccRodLength = fp::Sqrt(Rcrank * Rcrank + (CrtoLtv - TtoT * std::cos(beta - alpha)) *
                                                  (CrtoLtv - TtoT * std::cos(beta - alpha)) +
                                (CrtoLt - TtoT * std::sin(beta - alpha)) *
                                    (CrtoLt - TtoT * std::sin(beta - alpha)),
                            ui_);

    // Lifting arm in mid gear.
    int found;
    if (RadiusRodType == 1) {
        SuspensionSide = 0;
        found = IntersectLineCircle(ui_, 0, MidArmEndX, MidArmEndY, Larm, CrtoLa, CrtoLav, CrtoLt,
                                    CrtoLtv, x6, y6);
    } else {
        SuspensionSide = fp::Gt(CrtoLa, CrtoLt) ? 1 : 0;
        const double sx = CrtoLt + std::cos(alpha) * (Radrod - Susploc);
        const double sy = CrtoLtv + std::sin(alpha) * (Radrod - Susploc);
        found = IntersectCircles(ui_, SuspensionSide, MidArmEndX, MidArmEndY, Susp, sx, sy, Larm,
                                 CrtoLa, CrtoLav);
    }
    MidGearArmAngle = fp::ArcSin(fp::Div(CrtoLav - MidArmEndY, Larm), ui_);
    MidGearArmAngleDeg = MidGearArmAngle * 180 / Pi;

    ReturnCrankAngle = std::atan2(tailY, tailX);
    ReturnCrankLength = fp::Sqrt(Rcrank * Rcrank + Mcrank * Mcrank / 4 +
                                     ValveType * Rcrank * Mcrank * std::sin(ReturnCrankAngle),
                                 ui_);

    SetLabel(ResultLabel::LbMid_deg, std::string(fp::Gt(MidGearArmAngle, 0) ? " down " : " up ") +
                                         F(std::fabs(MidGearArmAngleDeg)) + " deg. ");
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
    const int s = Step;
    double* x = X[s];
    double* y = Y[s];
    const double g = ValveType == 1 ? 1.0 : -1.0;
    const double theta = direction * s * Pi / 90;
    const double R = Mcrank / 2;

    x[CrankCentre] = 0;
    y[CrankCentre] = 0;
    x[CrankPin] = g * R * std::cos(theta);
    y[CrankPin] = -g * R * std::sin(theta);
    x[Crosshead] = x[CrankPin] + fp::Sqrt(Conrod * Conrod - y[CrankPin] * y[CrankPin], ui_);
    y[Crosshead] = 0;
    PistonPos[s] = x[Crosshead] - Conrod;
    x[Trunnion] = CrtoLt;
    y[Trunnion] = CrtoLtv;
    x[Weighshaft] = CrtoLa;
    y[Weighshaft] = CrtoLav;

    SolveLink(direction);

    x[DropArmPin] = x[Crosshead] - LetoDa;
    y[DropArmPin] = -Dlink;

    const double psi = ArmAngle + MidGearArmAngle;
    y[ArmEnd] = CrtoLav - Larm * std::sin(psi);
    if (RadiusRodType != 1 && SuspensionSide == 1)
        x[ArmEnd] = CrtoLa - Larm * std::cos(psi);
    else
        x[ArmEnd] = CrtoLa + Larm * std::cos(psi);

    SolveValve();
    Travel[s] = x[ValvePin];

    if (s == 0)
        DieDeflection = y[Trunnion] - y[Die];
}

void TValveGear::SolveLink(int direction)
{
    const int s = Step;
    double* x = X[s];
    double* y = Y[s];
    const double theta = direction * s * Pi / 90;
    const double beta = Bset * Pi * (1.0 / 180);
    const double alpha = MidGearRodAngle;

    const double b = theta - ReturnCrankAngle;
    x[ReturnCrankPin] = Rcrank * std::sin(b);
    y[ReturnCrankPin] = Rcrank * std::cos(b);

    if (!IntersectCircles(ui_, 1, x[TailPin], y[TailPin], TtoT, CrtoLt, CrtoLtv, EccRodLength,
                          x[ReturnCrankPin], y[ReturnCrankPin]))
        NoteMissing(Construction::TailPin);

    LinkAngle = std::atan2(CrtoLt - x[TailPin], CrtoLtv - y[TailPin]) - beta + alpha;
    x[SlotCentre] = CrtoLt + Radrod * std::cos(LinkAngle - alpha);
    y[SlotCentre] = CrtoLtv - Radrod * std::sin(LinkAngle - alpha);

    if (!fp::Ge(LinkAngle, LinkMin))
        LinkMin = LinkAngle;
    if (fp::Gt(LinkAngle, LinkMax))
        LinkMax = LinkAngle;
}

void TValveGear::SolveValve()
{
    const int s = Step;
    double x = X[s][DropArmPin];
    int passes = 0;
    tracking_ = true;
    for (;;) {
        const double xPrev = x;
        passMissing_ = Construction::None;
        PlaceCombinationLever(x);
        const double e = RadiusRodError();
        x = x - 0.9 * e;
        ++passes;
        if (!fp::Gt(std::fabs(fp::Div(x - xPrev, x)), 1e-6))
            break;
        if (passes >= MaxValvePasses) {
            if (FirstUnsettledStep < 0)
                FirstUnsettledStep = s;
            break;
        }
    }
    tracking_ = false;
    if (s >= 0 && s < StepsPerRevolution)
        ValvePasses[s] = passes;
    // The points of the last pass stay in the row; a construction that found
    // no point in that pass leaves the gear unassembled at this step.
    if (passMissing_ != Construction::None)
        NoteMissing(passMissing_);
    X[s][ValvePin] = x;
}

void TValveGear::PlaceCombinationLever(double xv)
{
    const int s = Step;
    double* x = X[s];
    double* y = Y[s];
    const double a = ValveType == 1 ? Comb - CombTop : Comb;
    x[ValvePin] = xv;
    y[ValvePin] = PrVs;
    if (!IntersectCircles(ui_, 1, x[LeverFoot], y[LeverFoot], a, x[ValvePin], y[ValvePin], Alink,
                          x[DropArmPin], y[DropArmPin]))
        NoteMissing(Construction::LeverFoot);
    x[RadiusRodPin] = x[ValvePin] + fp::Div(ValveType * (x[ValvePin] - x[LeverFoot]) * CombTop, a);
    y[RadiusRodPin] = y[ValvePin] + fp::Div(ValveType * (y[ValvePin] - y[LeverFoot]) * CombTop, a);
}

double TValveGear::RadiusRodError()
{
    const int s = Step;
    double* x = X[s];
    double* y = Y[s];
    if (RadiusRodType == 1) {
        if (!IntersectLineCircle(ui_, 1, x[Die], y[Die], Radrod, x[SlotCentre], y[SlotCentre],
                                 x[RadiusRodPin], y[RadiusRodPin], x[ArmEnd], y[ArmEnd]))
            NoteMissing(Construction::Die);
    } else {
        if (!IntersectCircles(ui_, 1, x[SuspensionPin], y[SuspensionPin], Radrod - (Radrod - Susploc),
                              x[RadiusRodPin], y[RadiusRodPin], Susp, x[ArmEnd], y[ArmEnd]))
            NoteMissing(Construction::SuspensionPin);
        if (!IntersectLineCircle(ui_, 1, x[Die], y[Die], Radrod, x[SlotCentre], y[SlotCentre],
                                 x[RadiusRodPin], y[RadiusRodPin], x[SuspensionPin],
                                 y[SuspensionPin]))
            NoteMissing(Construction::Die);
    }
    return fp::Sqrt((x[RadiusRodPin] - x[Die]) * (x[RadiusRodPin] - x[Die]) +
                        (y[RadiusRodPin] - y[Die]) * (y[RadiusRodPin] - y[Die]),
                    ui_) -
           Radrod;
}

// ---------------------------------------------------------------------------
// The sweep

void TValveGear::RunSweep(const std::string& angleText)
{
    const double value = plat::StrToFloat(angleText.substr(0, 29), DecimalSeparator);
    ArmAngle = fp::Chk(value * Pi * (1.0 / 180));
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

    const auto showWarnings = [this] {
        if (FirstUnassembledStep >= 0)
            ui_.MessageBox(UnassembledWarning(FirstUnassembledStep, FirstUnassembledConstruction),
                           "Message");
        if (FirstUnsettledStep >= 0)
            ui_.MessageBox(UnsettledWarning(FirstUnsettledStep), "Message");
    };

    try {
        Step = 0;
        SolveStep(Direction);
        SetLabel(ResultLabel::LbDieDef, F(std::fabs(DieDeflection)));
        SetLabel(ResultLabel::LbEccRod, F(std::fabs(EccRodLength)));

        LinkMin = 0;
        LinkMax = 0;
        for (Step = 0; Step < StepsPerRevolution; ++Step)
            SolveStep(Direction);

        TravelCentre = (Travel[0] + Travel[90]) * 0.5;
        WriteResultsFile();
        Travel[180] = Travel[0];
        PistonPos[180] = PistonPos[0];

        ShowResults();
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

void TValveGear::WriteResultsFile()
{
    const std::string path = InDir(WorkDir, "results.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        ui_.MessageBox("Can't open Results file", "Message");
        throw plat::EAbort("Can't open Results file");
    }
    // The text table ends its lines with CR LF.
    std::fprintf(f, "%s: Lifting arm at %5.1f deg\r\n\r\n", shed::NameText(Name).c_str(),
                 ArmAngle * 180 * (1 / Pi));
    for (int s = 0; s < StepsPerRevolution; ++s) {
        Travel[s] = Travel[s] - TravelCentre;
        std::fprintf(f, "i=%10i, %10.3f, %10.3f\r\n", 2 * s, PistonPos[s], Travel[s]);
    }
    const bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) {
        ui_.MessageBox("Can't write Results file", "Message");
        throw plat::EAbort("Can't write Results file");
    }
}

void TValveGear::WriteValveFile()
{
    unsigned char bytes[TravelTableSize * 8];
    for (int i = 0; i < TravelTableSize; ++i) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(Travel[i]);
        for (int b = 0; b < 8; ++b)
            bytes[8 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    const std::string path = InDir(WorkDir, "valve.bin");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        ui_.MessageBox("Cannot open Valve data file", "Message");
        throw plat::EAbort("Cannot open Valve data file");
    }
    const bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    if (std::fclose(f) != 0 || !written) {
        ui_.MessageBox("Cannot write Valve data file", "Message");
        throw plat::EAbort("Cannot write Valve data file");
    }
}

OvalPoint TValveGear::OvalCurvePoint(int i) const
{
    return {fp::Div(PistonPos[i], OvalStroke) + 0.5, fp::Div(Travel[i], OvalScale) + 0.5};
}

void TValveGear::ShowResults()
{
    // The oval diagram: scale, lap and port lines, the curve.
    OvalStroke = Mcrank;
    OvalScale = 6 * Slap;
    OvalLapHigh = 0.5 + fp::Div(Slap, OvalScale);
    OvalLapLow = 0.5 - fp::Div(Slap, OvalScale);
    OvalPortHigh = 0.5 + fp::Div(Slap + Port, OvalScale);
    OvalPortLow = 0.5 - fp::Div(Slap + Port, OvalScale);
    for (int i = 0; i < StepsPerRevolution; ++i)
        OvalCurve[i] = OvalCurvePoint(i);
    if (view_)
        view_->DrawOval(*this);

    FindValveEvents(EventPos);
    const double R = Mcrank / 2;
    for (int j = 0; j < EventCount; ++j) {
        if (!EventFound[j])
            EventPercent[j] = NotFoundEventPercent(j);
        else if (j < 4)
            EventPercent[j] = fp::Div((R - EventPos[j]) * 100, R) * 0.5;
        else
            EventPercent[j] = 100 - fp::Div((R - EventPos[j]) * 100, R) * 0.5;
    }
    FindTravelExtremes();

    LeadBack = std::fabs(Travel[0]) - Slap;
    LeadFront = std::fabs(Travel[90]) - Slap;
    if (ValveType == 1) {
        PortOpeningFront = TravelMax - Slap;
        PortOpeningBack = -TravelMin - Slap;
    } else {
        PortOpeningBack = TravelMax - Slap;
        PortOpeningFront = -TravelMin - Slap;
    }
    if (fp::Gt(PortOpeningBack, Port))
        PortOpeningBack = Port;
    if (fp::Gt(PortOpeningFront, Port))
        PortOpeningFront = Port;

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
        const int S = rule.signTimesValveType * ValveType;
        const double lap = rule.steamLap ? Slap : Elap;
        const double L = rule.levelSign > 0 ? lap : -lap;
        EventFound[j] = false;
        for (int i = 0; i < StepsPerRevolution; ++i) {
            if (fp::Gt(S * t[i] + L, 0) && fp::Lt(S * t[i + 1] + L, 0) &&
                fp::Lt(S * (t[i + 1] - t[i]), 0)) {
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
