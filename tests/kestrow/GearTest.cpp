// The mid-gear construction and the solution of the joints of one step.
#include "NumFmt.h"
#include "RecordingUi.h"
#include "TestSupport.h"
#include "ValveGear.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

namespace kestrow {
namespace {

using test::Mogul;
using test::OutsideSuspensionBigLap;
using test::Pacific;
using test::SuspensionEngine;

std::unique_ptr<TValveGear> NewGear(plat::IUserInterface& ui)
{
    return std::make_unique<TValveGear>(ui);
}

double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The four kinds of gear: inside and outside admission, slot and die and
// suspension link (the suspension engines hang the link from either side).
struct Kind {
    const char* what;
    shed::KestrowEngine engine;
};
std::vector<Kind> FourKinds()
{
    return {{"inside admission, slot and die", Pacific()},
            {"outside admission, slot and die", Mogul()},
            {"inside admission, suspension link, arm pointing forward", SuspensionEngine()},
            {"outside admission, suspension link, arm pointing back", OutsideSuspensionBigLap()}};
}

TEST(MidGear, FourKindsOfGear)
{
    for (const auto& kind : FourKinds()) {
        SCOPED_TRACE(kind.what);
        const auto& e = kind.engine;
        plat::RecordingUi ui;
        auto g = NewGear(ui);
        const double mu = g->LoadEngine(e);
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(mu, g->MidGearArmAngle);

        // Radius-rod pin in mid gear: the lever from the radius-rod pin to
        // the foot (Comb for inside admission, Comb - CombTop for outside)
        // leans over by half the stroke; the pin is CombTop above the valve
        // spindle for inside admission and below it for outside.
        const double lp = e.ValveType == 1 ? e.Comb : e.Comb - e.CombTop;
        const double lean = std::sqrt(1 - (e.Mcrank / 2) * (e.Mcrank / 2) / (lp * lp));
        const double y6 = e.PrVs + (e.ValveType == 1 ? 1 : -1) * e.CombTop * lean;
        const double x6 = e.CrtoLt + e.Radrod * std::cos(g->MidGearRodAngle);
        EXPECT_NEAR(e.CrtoLtv + e.Radrod * std::sin(g->MidGearRodAngle), y6, 1e-12);

        // The lifting arm end in mid gear.
        const double ax = g->MidArmEndX, ay = g->MidArmEndY;
        EXPECT_NEAR(Dist(ax, ay, e.CrtoLa, e.CrtoLav), e.Larm, 1e-9);
        if (e.RadiusRodType == 1) {
            EXPECT_EQ(g->SuspensionSide, 0);
            // On the radius rod (the line through trunnion and pin), and the
            // forward one of the two places where the arm meets that line.
            const double cross = (x6 - e.CrtoLt) * (ay - e.CrtoLtv) - (y6 - e.CrtoLtv) * (ax - e.CrtoLt);
            EXPECT_NEAR(cross, 0, 1e-9);
            const double dirX = (x6 - e.CrtoLt) / e.Radrod;
            const double along = (e.CrtoLa - ax) * dirX + (e.CrtoLav - ay) * (y6 - e.CrtoLtv) / e.Radrod;
            EXPECT_LT(along, 0) << "the other meeting lies at smaller x";
        } else {
            EXPECT_EQ(g->SuspensionSide, e.CrtoLa > e.CrtoLt ? 1 : 0);
            const double a = g->MidGearRodAngle;
            const double sx = e.CrtoLt + std::cos(a) * (e.Radrod - e.Susploc);
            const double sy = e.CrtoLtv + std::sin(a) * (e.Radrod - e.Susploc);
            EXPECT_NEAR(Dist(ax, ay, sx, sy), e.Susp, 1e-6); // pi as 3.14159265
            // The arm points back toward the link when the weighshaft is
            // ahead of it, forward otherwise.
            if (g->SuspensionSide == 1)
                EXPECT_LT(ax, e.CrtoLa);
            else
                EXPECT_GT(ax, e.CrtoLa);
        }
        EXPECT_NEAR(std::sin(mu) * e.Larm, e.CrtoLav - ay, 1e-12);
        EXPECT_EQ(g->MidGearArmAngleDeg, mu * 180 / 3.14159265);
        const std::string midText = std::string(mu > 0 ? " down " : " up ") +
                                    plat::FormatGeneral(std::fabs(g->MidGearArmAngleDeg), 4) + " deg. ";
        EXPECT_EQ(g->Text(ResultLabel::LbMid_deg), midText);

        // The eccentric rod spans the return crank and the tail pin's place
        // in mid gear, at right angles to each other.
        const double beta = e.Bset * 3.14159265 / 180;
        const double tx = e.CrtoLt - e.TtoT * std::sin(beta - g->MidGearRodAngle);
        const double ty = e.CrtoLtv - e.TtoT * std::cos(beta - g->MidGearRodAngle);
        EXPECT_NEAR(g->EccRodLength * g->EccRodLength, e.Rcrank * e.Rcrank + tx * tx + ty * ty, 1e-9);
        EXPECT_NEAR(g->ReturnCrankAngle, std::atan2(ty, tx), 1e-15);

        // Solved at the dead centre of step 0 in mid gear, the tail pin is at
        // its mid-gear place, the link at rest, the slot centred on the mid-gear
        // radius-rod pin, the return crank length is the distance between the
        // two crank pins, and the die sits near the trunnion.
        g->ArmAngle = 0;
        g->Step = 0;
        g->SolveStep(-1);
        EXPECT_NEAR(g->X[0][TailPin], tx, 1e-9);
        EXPECT_NEAR(g->Y[0][TailPin], ty, 1e-9);
        EXPECT_NEAR(g->LinkAngle, 0, 1e-12);
        EXPECT_NEAR(g->X[0][SlotCentre], x6, 1e-9);
        EXPECT_NEAR(g->Y[0][SlotCentre], y6, 1e-9);
        EXPECT_NEAR(Dist(g->X[0][CrankPin], g->Y[0][CrankPin], g->X[0][ReturnCrankPin], g->Y[0][ReturnCrankPin]),
                    g->ReturnCrankLength, 1e-9);
        EXPECT_NEAR(g->X[0][ArmEnd], ax, 1e-9);
        EXPECT_NEAR(g->Y[0][ArmEnd], ay, 1e-9);
        EXPECT_LT(std::fabs(g->DieDeflection), 0.05);
        EXPECT_TRUE(ui.shown.empty());
    }
}

TEST(MidGear, MidGearAngleOfZeroShowsUp)
{
    // A level radius rod at the height of the weighshaft puts the arm level
    // in mid gear: " up 0 deg. ".
    shed::KestrowEngine e = Pacific();
    e.CombTop = 0;
    e.CrtoLtv = e.PrVs;
    e.CrtoLav = e.PrVs;
    plat::RecordingUi ui;
    auto g = NewGear(ui);
    g->LoadEngine(e);
    EXPECT_EQ(g->MidGearArmAngle, 0.0);
    EXPECT_EQ(g->Text(ResultLabel::LbMid_deg), " up 0 deg. ");
}

TEST(MidGear, ArmThatCannotReachKeepsItsOldEndAndWarns)
{
    plat::RecordingUi ui;
    auto g = NewGear(ui);
    g->LoadEngine(Pacific());
    const double oldX = g->MidArmEndX, oldY = g->MidArmEndY;
    shed::KestrowEngine e = Pacific();
    e.CrtoLav = 43.5; // the arm cannot reach down to the radius rod
    g->LoadEngine(e);
    EXPECT_EQ(g->MidArmEndX, oldX);
    EXPECT_EQ(g->MidArmEndY, oldY);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_NE(ui.shown[0].text.find("cannot be assembled in mid gear"), std::string::npos);
}

TEST(Sweep, DirectionFollowsTheSignOfTheAngle)
{
    test::ScratchDir dir;
    const struct {
        const char* text;
        int direction;
        const char* header;
    } cases[] = {
        {"0", -1, "Pacific 20x28: Lifting arm at   0.0 deg"},
        {"-0", -1, "Pacific 20x28: Lifting arm at  -0.0 deg"},
        {"1e-9", 1, "Pacific 20x28: Lifting arm at   0.0 deg"},
        {"30", 1, "Pacific 20x28: Lifting arm at  30.0 deg"},
        {"-12.5", -1, "Pacific 20x28: Lifting arm at -12.5 deg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::RecordingUi ui;
        auto g = NewGear(ui);
        g->WorkDir = dir.Path();
        g->LoadEngine(Pacific());
        g->RunSweep(c.text);
        EXPECT_EQ(g->Direction, c.direction);
        const auto bytes = test::ReadBytes(dir.File("results.txt"));
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.substr(0, text.find('\r')), c.header);
        // The rows count the crank angle 0, 2, ... 358 either way.
        EXPECT_NE(text.find("\r\ni=         2, "), std::string::npos);
        EXPECT_NE(text.find("\r\ni=       358, "), std::string::npos);
        // Step 1 turns the crank clockwise for +1, anticlockwise for -1.
        EXPECT_EQ(g->Y[1][CrankPin] < 0, c.direction == 1);
    }
}

TEST(Step, CrankPinsAndLeverOrderOfTheTwoValveTypes)
{
    shed::KestrowEngine inside = Pacific();
    shed::KestrowEngine outside = Pacific();
    outside.ValveType = -1;
    plat::RecordingUi ui;
    auto gi = NewGear(ui), go = NewGear(ui);
    gi->LoadEngine(inside);
    go->LoadEngine(outside);
    const double R = inside.Mcrank / 2;
    for (int s : {0, 1, 37, 90, 179}) {
        SCOPED_TRACE(s);
        for (auto* g : {gi.get(), go.get()}) {
            g->ArmAngle = 20 * 3.14159265 / 180;
            g->Step = s;
            g->SolveStep(1);
        }
        if (s == 0) {
            EXPECT_EQ(gi->X[0][CrankPin], R) << "inside admission starts at the front dead centre";
            EXPECT_EQ(go->X[0][CrankPin], -R) << "outside admission at the back dead centre";
            EXPECT_EQ(gi->PistonPos[0], R);
            EXPECT_EQ(go->PistonPos[0], -R);
        }
        EXPECT_EQ(gi->X[s][CrankPin], -go->X[s][CrankPin]);
        EXPECT_EQ(gi->Y[s][CrankPin], -go->Y[s][CrankPin]);
        for (auto* g : {gi.get(), go.get()})
            EXPECT_NEAR(std::hypot(g->X[s][ReturnCrankPin], g->Y[s][ReturnCrankPin]), inside.Rcrank, 1e-12);

        const double foot = Dist(gi->X[s][LeverFoot], gi->Y[s][LeverFoot], gi->X[s][ValvePin], gi->Y[s][ValvePin]);
        const double whole = Dist(gi->X[s][LeverFoot], gi->Y[s][LeverFoot], gi->X[s][RadiusRodPin], gi->Y[s][RadiusRodPin]);
        // (The valve pin is the iteration's final value, the lever the last
        // pass's, a settling step apart.)
        EXPECT_NEAR(foot, inside.Comb - inside.CombTop, 1e-3) << "inside: foot, valve pin, radius-rod pin";
        EXPECT_NEAR(whole, inside.Comb, 1e-9);
        const double footO = Dist(go->X[s][LeverFoot], go->Y[s][LeverFoot], go->X[s][ValvePin], go->Y[s][ValvePin]);
        const double rodO = Dist(go->X[s][LeverFoot], go->Y[s][LeverFoot], go->X[s][RadiusRodPin], go->Y[s][RadiusRodPin]);
        EXPECT_NEAR(footO, outside.Comb, 1e-3) << "outside: foot, radius-rod pin, valve pin";
        EXPECT_NEAR(rodO, outside.Comb - outside.CombTop, 1e-9);
        for (auto* g : {gi.get(), go.get()}) {
            EXPECT_EQ(g->Y[s][ValvePin], inside.PrVs);
            EXPECT_NEAR(Dist(g->X[s][RadiusRodPin], g->Y[s][RadiusRodPin], g->X[s][Die], g->Y[s][Die]),
                        inside.Radrod, 1e-3) << "the iteration has closed the radius rod";
            EXPECT_NEAR(Dist(g->X[s][LeverFoot], g->Y[s][LeverFoot], g->X[s][DropArmPin], g->Y[s][DropArmPin]),
                        inside.Alink, 1e-9);
        }
    }
    EXPECT_TRUE(ui.shown.empty());
}

// The revolution of a sweep is solved several steps side by side when it
// can; it must leave exactly what SolveStep for Step = 0..179 leaves,
// warnings, stale cells and faults included. `before` is an engine swept
// first on both forms (nullptr: a new form, whose cells are 0).
// Returns whether the whole revolution was solved steps side by side.
bool ExpectSameAsOneStepAtATime(const shed::KestrowEngine* before, const shed::KestrowEngine& e, double angle)
{
    plat::RecordingUi uiFast, uiPlain;
    auto fast = NewGear(uiFast), plain = NewGear(uiPlain);
    for (auto* g : {fast.get(), plain.get()}) {
        if (before) {
            g->LoadEngine(*before);
            g->ArmAngle = 25 * 3.14159265 / 180;
            g->Direction = 1;
            for (g->Step = 0; g->Step < StepsPerRevolution; ++g->Step)
                g->SolveStep(1);
        }
        g->LoadEngine(e);
        g->ArmAngle = angle * 3.14159265 * (1.0 / 180);
        g->Direction = g->ArmAngle > 0 ? 1 : -1;
        g->FirstUnassembledStep = -1;
        g->FirstUnsettledStep = -1;
        g->Step = 0;
        g->SolveStep(g->Direction);
        g->LinkMin = 0;
        g->LinkMax = 0;
    }
    std::string plainFault, fastFault;
    try {
        for (plain->Step = 0; plain->Step < StepsPerRevolution; ++plain->Step)
            plain->SolveStep(plain->Direction);
    } catch (const plat::Exception& x) {
        plainFault = x.what();
    }
    try {
        fast->SolveRevolution(fast->Direction);
    } catch (const plat::Exception& x) {
        fastFault = x.what();
    }
    EXPECT_EQ(fastFault, plainFault);
    EXPECT_EQ(uiFast.Texts(), uiPlain.Texts());
    if (fastFault != plainFault)
        return false;
    // Every row, the solved ones and those that keep their old cells.
    for (int s = 0; s < TableRows; ++s)
        for (int p = 0; p < PointCount; ++p) {
            if (std::bit_cast<std::uint64_t>(fast->X[s][p]) != std::bit_cast<std::uint64_t>(plain->X[s][p]) ||
                std::bit_cast<std::uint64_t>(fast->Y[s][p]) != std::bit_cast<std::uint64_t>(plain->Y[s][p])) {
                ADD_FAILURE() << "step " << s << " point " << p;
                return false;
            }
        }
    for (int s = 0; s < TableRows; ++s) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast->PistonPos[s]), std::bit_cast<std::uint64_t>(plain->PistonPos[s]))
            << "step " << s;
        EXPECT_EQ(fast->Travel[s], plain->Travel[s]) << "step " << s;
    }
    EXPECT_EQ(fast->LinkMin, plain->LinkMin);
    EXPECT_EQ(fast->LinkMax, plain->LinkMax);
    EXPECT_EQ(fast->DieDeflection, plain->DieDeflection);
    EXPECT_EQ(fast->FirstUnassembledStep, plain->FirstUnassembledStep);
    EXPECT_EQ(fast->FirstUnassembledConstruction, plain->FirstUnassembledConstruction);
    EXPECT_EQ(fast->FirstUnsettledStep, plain->FirstUnsettledStep);
    if (!plainFault.empty()) {
        EXPECT_EQ(fast->Step, plain->Step) << "the fault at the same step";
        return fast->LastRevolutionSideBySide;
    }
    for (int s = 0; s < StepsPerRevolution; ++s)
        EXPECT_EQ(fast->ValvePasses[s], plain->ValvePasses[s]);
    EXPECT_EQ(fast->LinkAngle, plain->LinkAngle);
    return fast->LastRevolutionSideBySide;
}

shed::KestrowEngine With(shed::KestrowEngine e, double shed::KestrowEngine::*field, double v)
{
    e.*field = v;
    return e;
}

TEST(Sweep, StepsSideBySideLeaveWhatOneAtATimeLeaves)
{
    using E = shed::KestrowEngine;
    const struct {
        const char* what;
        E engine;
        double angle;
        bool sideBySide;       // after a sweep of the Mogul
        bool sideBySideNew;    // on a new form
    } cases[] = {
        {"Pacific, full forward gear", Pacific(), 30, true, true},
        {"Pacific, backward", Pacific(), -41, true, true},
        {"Mogul", Mogul(), 25, true, true},
        {"suspension link (a pass meets no point)", SuspensionEngine(), 25, true, true},
        {"suspension link out of range", SuspensionEngine(), -35, true, true},
        {"outside admission, suspension link", OutsideSuspensionBigLap(), -15, true, true},
        {"tail pin out of reach", With(Pacific(), &E::TtoT, 8), 30, true, true},
        {"valve that does not settle", With(Pacific(), &E::CombTop, 19), 30, true, true},
        {"connecting rod shorter than the crank (a domain error)", test::ShortConrod(), 30, false, false},
        // A fault abandons the steps side by side; the old cells that the
        // steps then solved one at a time meet are those of before. (With
        // the Mogul's old cells the first two settle and do not run away.)
        {"short link: the valve runs away at step 5", With(Pacific(), &E::TtoT, 1), 30, true, false},
        {"long return crank: the valve runs away at step 77", With(Pacific(), &E::Rcrank, 60), 5, true, false},
        {"long lever top: the valve runs away", With(Pacific(), &E::CombTop, 25), 30, false, false},
        {"long lever top, backward", With(Pacific(), &E::CombTop, 25), -30, false, false},
        {"connecting rod of 10: a domain error at step 23", With(Pacific(), &E::Conrod, 10), 90, false, false},
    };
    const E mogul = Mogul();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SCOPED_TRACE("after a sweep of another engine");
            EXPECT_EQ(ExpectSameAsOneStepAtATime(&mogul, c.engine, c.angle), c.sideBySide);
        }
        {
            SCOPED_TRACE("on a new form");
            EXPECT_EQ(ExpectSameAsOneStepAtATime(nullptr, c.engine, c.angle), c.sideBySideNew);
        }
    }
}

TEST(Sweep, ConstructionWithoutAPointKeepsTheCellOfTheLastSweep)
{
    shed::KestrowEngine shortLink = Pacific();
    shortLink.TtoT = 8; // the eccentric rod cannot reach the tail pin at some steps
    test::ScratchDir dir;

    // On a new form the cells of those steps stay 0.
    plat::RecordingUi ui;
    auto g = NewGear(ui);
    g->WorkDir = dir.Path();
    g->LoadEngine(shortLink);
    g->RunSweep("30");
    ASSERT_GE(g->FirstUnassembledStep, 0);
    const int s = g->FirstUnassembledStep;
    EXPECT_EQ(g->FirstUnassembledConstruction, Construction::TailPin);
    EXPECT_EQ(g->X[s][TailPin], 0.0);
    EXPECT_EQ(g->Y[s][TailPin], 0.0);

    // After a sweep of a sound engine they keep that sweep's tail pin.
    plat::RecordingUi ui2;
    auto h = NewGear(ui2);
    h->WorkDir = dir.Path();
    h->LoadEngine(Pacific());
    h->RunSweep("30");
    const double oldX = h->X[s][TailPin], oldY = h->Y[s][TailPin];
    h->LoadEngine(shortLink);
    h->RunSweep("30");
    EXPECT_EQ(h->FirstUnassembledStep, s);
    EXPECT_EQ(h->X[s][TailPin], oldX);
    EXPECT_EQ(h->Y[s][TailPin], oldY);
}

} // namespace
} // namespace kestrow
