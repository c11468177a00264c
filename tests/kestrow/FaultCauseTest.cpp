// Gears that cannot be built: the specified boxes stay as they are, in their
// order, and each carries the cause as its details (the construction that
// failed, where, and the dimensions to check); the command line prints the
// cause as one more line.
#include "GearCause.h"
#include "KestrowCli.h"
#include "KestrowCommand.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestrow {
namespace {

using Kind = plat::ShownBox::Kind;

// Holds just the parts of a shown box that these tests compare; the caption is left out. It stays
// an aggregate so that the case table can list its boxes in braces.
struct Box {
    Kind kind;
    std::string text, detail;
};

// Keeps the order in which the boxes were shown, because the order is part of what is checked.
std::vector<Box> Boxes(const plat::RecordingUi& ui)
{
    std::vector<Box> b;
    for (const auto& s : ui.shown)
        b.push_back({s.kind, s.text, s.detail});
    return b;
}

// Compares kind, text and detail box by box. A mismatch in one box doesn't stop the comparison of
// the following ones.
void ExpectBoxes(const std::vector<Box>& got, const std::vector<Box>& want)
{
    // The loop indexes both lists by the same number, so unequal lengths must end the function
    // here. The assertion returns from this helper only; the calling test goes on with its next
    // case.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].detail, want[i].detail);
    }
}

// The form's boxes, the sweep of a bare gear and the command line are all checked against this one
// text, so a change of wording in the program has to reach them together.
const std::string LiftingArmCause =
    "The lifting arm cannot reach the radius rod in mid gear: check Lifting Arm, "
    "Radius rod, Crankshaft to Weighshaft (h) and Crankshaft to Weighshaft (v).";

// The engine is taken by value, so the caller's sample keeps its own dimensions and can serve the
// next case. The member pointer limits this to fields of type double; the valve name needs a
// separate call.
shed::KestrowEngine With(shed::KestrowEngine e, double shed::KestrowEngine::*field, double value)
{
    e.*field = value;
    return e;
}

// Each construction that can fail, by the dimension that breaks it: "GET
// RESULTS" (no angle) or "Go" at an angle, through the results form's
// session as the window drives it.
TEST(FaultCauses, EachFailingConstructionNamesItselfWhereAndWhatToCheck)
{
    using E = shed::KestrowEngine;
    // Inside admission: the lever below the radius-rod pin is the whole of Comb. Its lean in mid
    // gear is sqrt(1 - (crank / lever)^2), so a crank of 14 over a lever of 10, for example, gives
    // 1 - 1.96 = -0.96 and a domain error.
    const E pacific = test::Pacific();
    // Outside admission: the lever below the pin is Comb - CombTop. Setting CombTop to Comb - 3
    // leaves 3, shorter than the crank, and the cause must then name the top section as well.
    const E mogul = test::Mogul();
    // The texts of the two faults that end a run. Where one is expected it is the last box of its
    // case; a domain error has its own MathError box ahead of it, an overflow has none.
    const std::string invalid = "Invalid floating point operation", overflow = "Floating point overflow";
    // Warnings are given by step and their details by crank angle, at two degrees a step: step 5
    // is 10 degrees and step 39 is 78. Boxes need not follow the crank: with the connecting rod of
    // 10 the domain error at 46 degrees (step 23) comes before the warning for step 0, and the
    // closing error must still carry the rod's cause, not the warning's. A warning alone ends no
    // run, so the two cases marked "no fault" expect a single Message box.
    const struct {
        const char* what;
        E engine;
        const char* angle; // null: the mid-gear construction of "GET    RESULTS" alone
        std::vector<Box> boxes;
    } cases[] = {
        {"lifting arm of 1",
         With(pacific, &E::Larm, 1),
         nullptr,
         {{Kind::MathError, "asin: DOMAIN error", LiftingArmCause}, {Kind::Error, invalid, LiftingArmCause}}},
        {"combination lever shorter than the crank",
         With(pacific, &E::Comb, 10),
         nullptr,
         {{Kind::MathError, "sqrt: DOMAIN error",
           "The radius-rod pin cannot be placed on the combination lever: the lever below it is shorter than the "
           "main crank in mid gear: check Main crank and Combination lever."},
          {Kind::Error, invalid,
           "The radius-rod pin cannot be placed on the combination lever: the lever below it is shorter than the "
           "main crank in mid gear: check Main crank and Combination lever."}}},
        {"outside admission: the lever below the radius-rod pin is less its top section",
         With(mogul, &E::CombTop, mogul.Comb - 3),
         nullptr,
         {{Kind::MathError, "sqrt: DOMAIN error",
           "The radius-rod pin cannot be placed on the combination lever: the lever below it is shorter than the "
           "main crank in mid gear: check Main crank, Combination lever and Comb. lev. top section."},
          {Kind::Error, invalid,
           "The radius-rod pin cannot be placed on the combination lever: the lever below it is shorter than the "
           "main crank in mid gear: check Main crank, Combination lever and Comb. lev. top section."}}},
        {"radius rod of 1",
         With(pacific, &E::Radrod, 1),
         nullptr,
         {{Kind::MathError, "asin: DOMAIN error",
           "The radius rod cannot reach from the link trunnion to the combination lever in mid gear: check Radius "
           "rod, Crankshaft to Link trunnion (v), Piston rod - valve spindle (v) and Comb. lev. top section."},
          {Kind::Error, invalid,
           "The radius rod cannot reach from the link trunnion to the combination lever in mid gear: check Radius "
           "rod, Crankshaft to Link trunnion (v), Piston rod - valve spindle (v) and Comb. lev. top section."}}},
        {"suspension link of 0.5",
         With(test::SuspensionEngine(), &E::Susp, 0.5),
         nullptr,
         {{Kind::MathError, "asin: DOMAIN error",
           "The lifting arm and the suspension link cannot meet in mid gear: check Lifting Arm, Suspension link, "
           "Location of suspension point, Crankshaft to Weighshaft (h) and Crankshaft to Weighshaft (v)."},
          {Kind::Error, invalid,
           "The lifting arm and the suspension link cannot meet in mid gear: check Lifting Arm, Suspension link, "
           "Location of suspension point, Crankshaft to Weighshaft (h) and Crankshaft to Weighshaft (v)."}}},
        {"connecting rod shorter than the crank",
         test::ShortConrod(),
         "30",
         {{Kind::MathError, "sqrt: DOMAIN error",
           "The connecting rod is shorter than the main crank at crank angle 70 degrees: check Connecting rod and "
           "Main crank."},
          {Kind::Error, invalid,
           "The connecting rod is shorter than the main crank at crank angle 70 degrees: check Connecting rod and "
           "Main crank."}}},
        {"link of 1: the valve runs away",
         With(pacific, &E::TtoT, 1),
         "30",
         {{Kind::Error, overflow,
           "No valve position makes the radius rod fit between the link and the combination lever at lifting-arm "
           "angle 30 degrees, crank angle 10 degrees: check Radius rod, Link trunnion to tail pin, Combination "
           "lever, Comb. lev. top section and Lifting Arm."}}},
        {"return crank of 60: the eccentric rod cannot reach, then the valve runs away",
         With(pacific, &E::Rcrank, 60),
         "5",
         {{Kind::Message, UnassembledWarning(5, Construction::TailPin),
           "The eccentric rod cannot reach the tail pin of the expansion link at lifting-arm angle 5 degrees, crank "
           "angle 10 degrees: check Return crank, Link trunnion to tail pin, Backset angle (deg), Crankshaft to "
           "Link trunnion (h) and Crankshaft to Link trunnion (v)."},
          {Kind::Error, overflow,
           "No valve position makes the radius rod fit between the link and the combination lever at lifting-arm "
           "angle 5 degrees, crank angle 154 degrees: check Radius rod, Link trunnion to tail pin, Combination "
           "lever, Comb. lev. top section and Lifting Arm."}}},
        {"connecting rod of 10 in full gear: the warning between keeps its own details",
         With(pacific, &E::Conrod, 10),
         "90",
         {{Kind::MathError, "sqrt: DOMAIN error",
           "The connecting rod is shorter than the main crank at crank angle 46 degrees: check Connecting rod and "
           "Main crank."},
          {Kind::Message, UnassembledWarning(0, Construction::Die),
           "The radius rod cannot reach the die at lifting-arm angle 90 degrees, crank angle 0 degrees: check "
           "Lifting Arm and Radius rod."},
          {Kind::Error, invalid,
           "The connecting rod is shorter than the main crank at crank angle 46 degrees: check Connecting rod and "
           "Main crank."}}},
        {"suspension link of 5: a warning, no fault",
         With(test::SuspensionEngine(), &E::Susp, 5),
         "25",
         {{Kind::Message, UnassembledWarning(0, Construction::SuspensionPin),
           "The suspension link cannot reach the radius rod at lifting-arm angle 25 degrees, crank angle 0 degrees: "
           "check Suspension link, Location of suspension point and Lifting Arm."}}},
        {"anchor link of 5: a warning, no fault",
         With(pacific, &E::Alink, 5),
         "8",
         {{Kind::Message, UnassembledWarning(39, Construction::LeverFoot),
           "The anchor link cannot reach the foot of the combination lever at lifting-arm angle 8 degrees, crank "
           "angle 78 degrees: check Anchor link, Drop link, Little end to drop arm, Combination lever, Comb. lev. "
           "top section and Piston rod - valve spindle (v)."}}},
        // A stroke or a steam lap of 0 is outside its range: refused before
        // the oval diagram could divide by it.
        {"no stroke",
         With(pacific, &E::Mcrank, 0),
         nullptr,
         {{Kind::Message, "Engine \"Pacific 20x28\": Main crank = 0 is outside its range 0 .. 500 in, 0 excluded",
           ""}}},
        {"no steam lap",
         With(pacific, &E::Slap, 0),
         nullptr,
         {{Kind::Message, "Engine \"Pacific 20x28\": Steam Lap = 0 is outside its range 0 .. 1000 in, 0 excluded",
           ""}}},
        {"an angle past any number",
         pacific,
         "1e308",
         {{Kind::Error, overflow,
           "The lifting-arm angle is too large to work with: type an angle between -90 and 90 degrees."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folder, box recorder and session are new for each case. A gear keeps joint positions
        // from its last sweep where a construction finds no point, so a shared session could let
        // one case affect the next.
        ScratchFolder dir;
        plat::RecordingUi ui;
        ResultsSession s(ui);
        // "Go" writes its result files to the working folder, so this has to be set before the
        // click.
        s.SetWorkDir(dir.Path());
        // RunHandler turns a fault that escapes the call into a box and returns false, so the load
        // can fail here without ending the test.
        const bool loaded = plat::RunHandler(ui, [&] { s.ShowEngine(c.engine); });
        // Cases without an angle must fail while loading. The others must load, or their boxes
        // would not come from "Go".
        EXPECT_EQ(loaded, c.angle != nullptr);
        if (c.angle != nullptr) {
            // The angle is entered as text, as if typed, and must be in place before the click.
            // GoClick needs no RunHandler around it: its faults reach the recorder as boxes too.
            s.AngleChanged(c.angle);
            s.GoClick();
        }
        // The recorder has collected the boxes of both the load and "Go", so an unexpected extra
        // box fails the case as surely as a missing one.
        ExpectBoxes(Boxes(ui), c.boxes);
    }
}

// A mid gear built through a domain error (no form to show its angle, as in
// the studies) holds not-a-number; the sweep that faults on it names the
// mid-gear construction, not where the not-a-number is met.
TEST(FaultCauses, ASweepOfAMidGearBuiltThroughADomainErrorNamesTheMidGear)
{
    plat::RecordingUi ui;
    TValveGear gear(ui);
    // No RunHandler here: the load must return normally although asin fails, leaving a box and a
    // not-a-number in the mid gear for the sweep to meet.
    gear.LoadEngine(With(test::Pacific(), &shed::KestrowEngine::Larm, 1));
    EXPECT_FALSE(plat::RunHandler(ui, [&] { gear.Sweep(8); }));
    // An assertion, because the lines below index the three boxes: the domain error of the load,
    // then the warning and the fault of the sweep.
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0].text, "asin: DOMAIN error");
    EXPECT_EQ(ui.shown[1].kind, Kind::Message); // the mid gear that cannot be assembled
    EXPECT_EQ(ui.shown[1].detail, LiftingArmCause);
    EXPECT_EQ(ui.shown[2].text, "Invalid floating point operation");
    // The fault arises in the sweep, yet its details must equal the mid-gear cause, with no crank
    // angle in them.
    EXPECT_EQ(ui.shown[2].detail, LiftingArmCause);
}

// ---- the command line --------------------------------------------------------

using Ran = test::KestrowRun;
using test::Kestrow;

// A working folder whose one engine is the sample Pacific with a lifting arm of 1.
struct BrokenGearFolder {
    // Being a member, the folder exists before the constructor's body writes into it.
    ScratchFolder dir;
    BrokenGearFolder()
    {
        shed::KestrowEngine e = With(test::Pacific(), &shed::KestrowEngine::Larm, 1);
        // The commands choose the engine by this name, so it must match their --engine argument
        // exactly.
        shed::SetNameText(e.Name, "Pacific arm 1");
        // Encode fills one record through a bare pointer, so the buffer must have the full record
        // size beforehand. Writing just this buffer makes a file of one engine.
        std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize);
        e.Encode(bytes.data());
        test::WriteBytes(dir.File("wal_data.dat"), bytes);
    }
};

// The same broken gear ends three commands differently: the sweep fails with status 1, the cut-off
// finder finds no answer and returns 2, and the schedule completes with 0. In each the cause is
// the last line on the error stream.
TEST(FaultCauses, TheCommandLinePrintsTheCauseAsOneMoreLine)
{
    // One folder serves all the runs.
    BrokenGearFolder f;
    const std::string dir = f.dir.Path();
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"the sweep",
         {"--batch", "--engine", "Pacific arm 1", "--angle", "8", "--dir", dir},
         1,
         "kestrow: [kestrow] asin: DOMAIN error\n"
         "kestrow: error: Invalid floating point operation\n"
         "kestrow: cause: " +
             LiftingArmCause + "\n"},
        {"the cut-off finder",
         {"--cutoff", "25", "--engine", "Pacific arm 1", "--dir", dir},
         2,
         "kestrow: the gear gives no mean cut-off in fore gear\n"
         "kestrow: cause: " +
             LiftingArmCause + "\n"},
        {"the schedule",
         {"--schedule", "--engine", "Pacific arm 1", "--dir", dir},
         0,
         "kestrow: cause: " + LiftingArmCause + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran r = Kestrow(c.args);
        EXPECT_EQ(r.status, c.status);
        // Whole texts are compared, so a cause printed twice, or a stray line beside it, fails the
        // case.
        EXPECT_EQ(r.err, c.err);
    }
    // The schedule's table names the cause with the angle that failed.
    const Ran schedule = Kestrow({"--schedule", "--engine", "Pacific arm 1", "--dir", dir});
    // A search, not a comparison, since the rest of the table is not under test here. The fault's
    // text and the cause must stand together, parted by one space.
    EXPECT_NE(schedule.out.find("Invalid floating point operation " + LiftingArmCause), std::string::npos)
        << schedule.out;
}

} // namespace
} // namespace kestrow
