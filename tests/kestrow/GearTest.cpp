// The mid-gear construction and the solution of the joints of one step.
#include "NumFmt.h"
#include "RecordingUi.h"
#include "TestSupport.h"
#include "ResultsSession.h"
#include "ValveGear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestrow {
namespace {

using test::Mogul;
using test::OutsideSuspensionBigLap;
using test::Pacific;
using test::SuspensionEngine;

std::unique_ptr<TValveGear> NewGear(plat::IUserInterface& ui) { return std::make_unique<TValveGear>(ui); }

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
        EXPECT_EQ(mu, g->Mid().armAngle);

        // Radius-rod pin in mid gear: the lever from the radius-rod pin to
        // the foot (Comb for inside admission, Comb - CombTop for outside)
        // leans over by half the stroke; the pin is CombTop above the valve
        // spindle for inside admission and below it for outside.
        const double lp = e.ValveType == 1 ? e.Comb : e.Comb - e.CombTop;
        const double lean = std::sqrt(1 - (e.Mcrank / 2) * (e.Mcrank / 2) / (lp * lp));
        const double y6 = e.PrVs + (e.ValveType == 1 ? 1 : -1) * e.CombTop * lean;
        const double x6 = e.CrtoLt + e.Radrod * std::cos(g->Mid().rodAngle);
        EXPECT_NEAR(e.CrtoLtv + e.Radrod * std::sin(g->Mid().rodAngle), y6, 1e-12);

        // The lifting arm end in mid gear.
        const double ax = g->Mid().armEndX, ay = g->Mid().armEndY;
        EXPECT_NEAR(Dist(ax, ay, e.CrtoLa, e.CrtoLav), e.Larm, 1e-9);
        if (e.RadiusRodType == 1) {
            EXPECT_EQ(g->Mid().suspensionSide, 0);
            // On the radius rod (the line through trunnion and pin), and the
            // forward one of the two places where the arm meets that line.
            const double cross = (x6 - e.CrtoLt) * (ay - e.CrtoLtv) - (y6 - e.CrtoLtv) * (ax - e.CrtoLt);
            EXPECT_NEAR(cross, 0, 1e-9);
            const double dirX = (x6 - e.CrtoLt) / e.Radrod;
            const double along = (e.CrtoLa - ax) * dirX + (e.CrtoLav - ay) * (y6 - e.CrtoLtv) / e.Radrod;
            EXPECT_LT(along, 0) << "the other meeting lies at smaller x";
        } else {
            EXPECT_EQ(g->Mid().suspensionSide, e.CrtoLa > e.CrtoLt ? 1 : 0);
            const double a = g->Mid().rodAngle;
            const double sx = e.CrtoLt + std::cos(a) * (e.Radrod - e.Susploc);
            const double sy = e.CrtoLtv + std::sin(a) * (e.Radrod - e.Susploc);
            EXPECT_NEAR(Dist(ax, ay, sx, sy), e.Susp, 1e-6); // pi as 3.14159265
            // The arm points back toward the link when the weighshaft is
            // ahead of it, forward otherwise.
            if (g->Mid().suspensionSide == 1)
                EXPECT_LT(ax, e.CrtoLa);
            else
                EXPECT_GT(ax, e.CrtoLa);
        }
        EXPECT_NEAR(std::sin(mu) * e.Larm, e.CrtoLav - ay, 1e-12);
        EXPECT_EQ(g->Mid().armAngleDeg, mu * 180 / 3.14159265);
        const std::string midText = std::string(mu > 0 ? " down " : " up ") +
                                    plat::FormatGeneral(std::fabs(g->Mid().armAngleDeg), 4) + " deg. ";
        plat::RecordingUi formUi;
        ResultsSession form(formUi);
        form.ShowEngine(e);
        EXPECT_EQ(form.Text(ResultLabel::LbMid_deg), midText);

        // The eccentric rod spans the return crank and the tail pin's place
        // in mid gear, at right angles to each other.
        const double beta = e.Bset * 3.14159265 / 180;
        const double tx = e.CrtoLt - e.TtoT * std::sin(beta - g->Mid().rodAngle);
        const double ty = e.CrtoLtv - e.TtoT * std::cos(beta - g->Mid().rodAngle);
        EXPECT_NEAR(g->Mid().eccRodLength * g->Mid().eccRodLength, e.Rcrank * e.Rcrank + tx * tx + ty * ty, 1e-9);
        EXPECT_NEAR(g->Mid().returnCrankAngle, std::atan2(ty, tx), 1e-15);

        // Solved at the dead centre of step 0 in mid gear, the tail pin is at
        // its mid-gear place, the link at rest, the slot centred on the mid-gear
        // radius-rod pin, the return crank length is the distance between the
        // two crank pins, and the die sits near the trunnion.
        g->SetArmAngle(0);
        g->SolveStep(0, -1);
        EXPECT_NEAR(g->Joints().x[0][TailPin], tx, 1e-9);
        EXPECT_NEAR(g->Joints().y[0][TailPin], ty, 1e-9);
        EXPECT_NEAR(g->Results().linkAngle, 0, 1e-12);
        EXPECT_NEAR(g->Joints().x[0][SlotCentre], x6, 1e-9);
        EXPECT_NEAR(g->Joints().y[0][SlotCentre], y6, 1e-9);
        EXPECT_NEAR(Dist(g->Joints().x[0][CrankPin], g->Joints().y[0][CrankPin], g->Joints().x[0][ReturnCrankPin],
                         g->Joints().y[0][ReturnCrankPin]),
                    g->Mid().returnCrankLength, 1e-9);
        EXPECT_NEAR(g->Joints().x[0][ArmEnd], ax, 1e-9);
        EXPECT_NEAR(g->Joints().y[0][ArmEnd], ay, 1e-9);
        EXPECT_LT(std::fabs(g->Results().dieDeflection), 0.05);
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
    EXPECT_EQ(g->Mid().armAngle, 0.0);
    ResultsSession form(ui);
    form.ShowEngine(e);
    EXPECT_EQ(form.Text(ResultLabel::LbMid_deg), " up 0 deg. ");
}

TEST(MidGear, ArmThatCannotReachKeepsItsOldEndAndWarns)
{
    plat::RecordingUi ui;
    auto g = NewGear(ui);
    g->LoadEngine(Pacific());
    const double oldX = g->Mid().armEndX, oldY = g->Mid().armEndY;
    shed::KestrowEngine e = Pacific();
    e.CrtoLav = 43.5; // the arm cannot reach down to the radius rod
    g->LoadEngine(e);
    EXPECT_EQ(g->Mid().armEndX, oldX);
    EXPECT_EQ(g->Mid().armEndY, oldY);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_NE(ui.shown[0].text.find("cannot be assembled in mid gear"), std::string::npos);
}

TEST(Sweep, DirectionFollowsTheSignOfTheAngle)
{
    ScratchFolder dir;
    const struct {
        const char* text;
        int direction;
        const char* header;
    } cases[] = {
        {"0", -1, "Pacific 20x28: Lifting arm at   0.0 deg"},     {"-0", -1, "Pacific 20x28: Lifting arm at  -0.0 deg"},
        {"1e-9", 1, "Pacific 20x28: Lifting arm at   0.0 deg"},   {"30", 1, "Pacific 20x28: Lifting arm at  30.0 deg"},
        {"-12.5", -1, "Pacific 20x28: Lifting arm at -12.5 deg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::RecordingUi ui;
        ResultsSession form(ui);
        form.SetWorkDir(dir.Path());
        form.ShowEngine(Pacific());
        form.AngleChanged(c.text);
        form.Go();
        const TValveGear* g = &form.Gear();
        EXPECT_EQ(g->Direction(), c.direction);
        const auto bytes = test::ReadBytes(dir.File("results.txt"));
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.substr(0, text.find('\r')), c.header);
        // The rows count the crank angle 0, 2, ... 358 either way.
        EXPECT_NE(text.find("\r\ni=         2, "), std::string::npos);
        EXPECT_NE(text.find("\r\ni=       358, "), std::string::npos);
        // Step 1 turns the crank clockwise for +1, anticlockwise for -1.
        EXPECT_EQ(g->Joints().y[1][CrankPin] < 0, c.direction == 1);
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
            g->SetArmAngle(20 * 3.14159265 / 180);
            g->SolveStep(s, 1);
        }
        if (s == 0) {
            EXPECT_EQ(gi->Joints().x[0][CrankPin], R) << "inside admission starts at the front dead centre";
            EXPECT_EQ(go->Joints().x[0][CrankPin], -R) << "outside admission at the back dead centre";
            EXPECT_EQ(gi->PistonPositions()[0], R);
            EXPECT_EQ(go->PistonPositions()[0], -R);
        }
        EXPECT_EQ(gi->Joints().x[s][CrankPin], -go->Joints().x[s][CrankPin]);
        EXPECT_EQ(gi->Joints().y[s][CrankPin], -go->Joints().y[s][CrankPin]);
        for (auto* g : {gi.get(), go.get()})
            EXPECT_NEAR(std::hypot(g->Joints().x[s][ReturnCrankPin], g->Joints().y[s][ReturnCrankPin]), inside.Rcrank,
                        1e-12);

        const double foot = Dist(gi->Joints().x[s][LeverFoot], gi->Joints().y[s][LeverFoot],
                                 gi->Joints().x[s][ValvePin], gi->Joints().y[s][ValvePin]);
        const double whole = Dist(gi->Joints().x[s][LeverFoot], gi->Joints().y[s][LeverFoot],
                                  gi->Joints().x[s][RadiusRodPin], gi->Joints().y[s][RadiusRodPin]);
        // (The valve pin is the iteration's final value, the lever the last
        // pass's, a settling step apart.)
        EXPECT_NEAR(foot, inside.Comb - inside.CombTop, 1e-3) << "inside: foot, valve pin, radius-rod pin";
        EXPECT_NEAR(whole, inside.Comb, 1e-9);
        const double footO = Dist(go->Joints().x[s][LeverFoot], go->Joints().y[s][LeverFoot],
                                  go->Joints().x[s][ValvePin], go->Joints().y[s][ValvePin]);
        const double rodO = Dist(go->Joints().x[s][LeverFoot], go->Joints().y[s][LeverFoot],
                                 go->Joints().x[s][RadiusRodPin], go->Joints().y[s][RadiusRodPin]);
        EXPECT_NEAR(footO, outside.Comb, 1e-3) << "outside: foot, radius-rod pin, valve pin";
        EXPECT_NEAR(rodO, outside.Comb - outside.CombTop, 1e-9);
        for (auto* g : {gi.get(), go.get()}) {
            EXPECT_EQ(g->Joints().y[s][ValvePin], inside.PrVs);
            EXPECT_NEAR(Dist(g->Joints().x[s][RadiusRodPin], g->Joints().y[s][RadiusRodPin], g->Joints().x[s][Die],
                             g->Joints().y[s][Die]),
                        inside.Radrod, 1e-3)
                << "the iteration has closed the radius rod";
            EXPECT_NEAR(Dist(g->Joints().x[s][LeverFoot], g->Joints().y[s][LeverFoot], g->Joints().x[s][DropArmPin],
                             g->Joints().y[s][DropArmPin]),
                        inside.Alink, 1e-9);
        }
    }
    EXPECT_TRUE(ui.shown.empty());
}

TEST(Sweep, ConstructionWithoutAPointKeepsTheCellOfTheLastSweep)
{
    shed::KestrowEngine shortLink = Pacific();
    shortLink.TtoT = 8; // the eccentric rod cannot reach the tail pin at some steps
    ScratchFolder dir;

    // On a new form the cells of those steps stay 0.
    plat::RecordingUi ui;
    auto g = NewGear(ui);
    g->SetFiles(dir.Path(), plat::FileReplacer::Default());
    g->LoadEngine(shortLink);
    g->RunSweep(30);
    ASSERT_GE(g->Diagnostics().firstUnassembledStep, 0);
    const int s = g->Diagnostics().firstUnassembledStep;
    EXPECT_EQ(g->Diagnostics().firstUnassembledConstruction, Construction::TailPin);
    EXPECT_EQ(g->Joints().x[s][TailPin], 0.0);
    EXPECT_EQ(g->Joints().y[s][TailPin], 0.0);

    // After a sweep of a sound engine they keep that sweep's tail pin.
    plat::RecordingUi ui2;
    auto h = NewGear(ui2);
    h->SetFiles(dir.Path(), plat::FileReplacer::Default());
    h->LoadEngine(Pacific());
    h->RunSweep(30);
    const double oldX = h->Joints().x[s][TailPin], oldY = h->Joints().y[s][TailPin];
    h->LoadEngine(shortLink);
    h->RunSweep(30);
    EXPECT_EQ(h->Diagnostics().firstUnassembledStep, s);
    EXPECT_EQ(h->Joints().x[s][TailPin], oldX);
    EXPECT_EQ(h->Joints().y[s][TailPin], oldY);
}

} // namespace
} // namespace kestrow
