// The dimension boxes of the data-entry form: what a pick shows, and the
// reading back into the current engine record with the "???" marking.
#include "DimensionFields.h"
#include "Errors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kestrow {
namespace {

using B = DimensionBox;

// A form as a pick of the Pacific leaves it, every box filled.
DimensionForm PacificForm() { return ShowDimensions(test::Pacific(), '.'); }

TEST(DimensionBoxes, ValuesGoThroughTheFormsNumberFormat)
{
    shed::KestrowEngine e = test::Pacific();
    e.Conrod = 126.04;  // shown as 126
    e.Mcrank = 12.3456; // main crank shown as 6.173, stored back as 12.346
    e.Rcrank = 12.346;  // 12.35
    e.Bset = 23456;     // 2.346E4
    e.Susp = 1.23456;   // a slot-and-die engine keeps the record's values
    e.Susploc = 9.87654;
    e.ValveType = 0; // anything but 1 is outside admission
    shed::KestrowEngine r{};
    ASSERT_EQ(ThroughDimensionBoxes(e, r), Complete);
    EXPECT_EQ(r.Conrod, 126.0);
    EXPECT_EQ(r.Mcrank, 12.346);
    EXPECT_EQ(r.Rcrank, 12.35);
    EXPECT_EQ(r.Bset, 23460.0);
    EXPECT_EQ(r.CombTop, 5.285);
    EXPECT_EQ(r.Susp, 1.23456);
    EXPECT_EQ(r.Susploc, 9.87654);
    EXPECT_EQ(r.ValveType, -1);
    EXPECT_EQ(r.RadiusRodType, 1);

    e.RadiusRodType = 0; // anything but 1 is a suspension link: its boxes are read
    shed::KestrowEngine s{};
    ASSERT_EQ(ThroughDimensionBoxes(e, s), Complete);
    EXPECT_EQ(s.RadiusRodType, -1);
    EXPECT_EQ(s.Susp, 1.235);
    EXPECT_EQ(s.Susploc, 9.877);

    shed::SetNameText(e.Name, "A name of exactly thirty chars");
    shed::KestrowEngine n{};
    ThroughDimensionBoxes(e, n);
    EXPECT_EQ(shed::NameText(n.Name), "A name of exactly thirty char");
}

TEST(DimensionBoxes, WhatAPickShows)
{
    shed::KestrowEngine e = test::SuspensionEngine();
    e.Mcrank = 12;
    e.Rcrank = 10.126;
    e.CrtoLt = 123.456;
    e.Susp = 14.00001;
    const DimensionForm f = ShowDimensions(e, ',');
    EXPECT_EQ(f.name, "4-6-0 19x28 suspension link");
    EXPECT_EQ(f.Box(B::EdMcrank), "6");     // half the stroke
    EXPECT_EQ(f.Box(B::EdRcrank), "10,13"); // the user's separator
    EXPECT_EQ(f.Box(B::EdCrtoLt), "123,5");
    EXPECT_EQ(f.Box(B::EdSusp), "14");
    EXPECT_EQ(f.Box(B::EdSusploc), "60");
    EXPECT_EQ(f.valveType, InsideAdmission);
    EXPECT_EQ(f.radiusRod, SuspensionLink);
    for (int i = 0; i < DimensionBoxCount; ++i)
        EXPECT_FALSE(f.boxes[i].empty()) << DimensionBoxName(static_cast<B>(i));

    // A slot-and-die engine leaves the suspension boxes empty.
    const DimensionForm m = ShowDimensions(test::Mogul(), '.');
    EXPECT_EQ(m.valveType, OutsideAdmission);
    EXPECT_EQ(m.radiusRod, SlotAndDie);
    EXPECT_EQ(m.Box(B::EdSusp), "");
    EXPECT_EQ(m.Box(B::EdSusploc), "");
    EXPECT_STREQ(DimensionBoxName(B::EdConrod), "EdConrod");
    EXPECT_STREQ(DimensionBoxName(B::EdSusploc), "EdSusploc");

    // Stored 12.346 is shown as 12.35 and saved again as 12.35, read with a
    // comma where the user writes one.
    e.Rcrank = 12.346;
    shed::KestrowEngine back = e;
    DimensionMarks marks;
    ASSERT_EQ(ReadDimensions(ShowDimensions(e, ','), back, marks, ','), Complete);
    EXPECT_EQ(back.Rcrank, 12.35);
    EXPECT_EQ(back.Mcrank, 12.0);
}

TEST(DimensionBoxes, MissingBoxesAreMarkedAndNothingAfterThemIsRead)
{
    DimensionForm f = PacificForm();
    f.Box(B::EdRcrank) = "";
    f.Box(B::EdPort) = MissingMark; // "???" typed or left from before counts as missing
    f.radiusRod = SuspensionLink;   // not reached: the suspension boxes stay unread
    f.Box(B::EdSusp) = "";
    shed::KestrowEngine current{};
    current.Rcrank = 99;
    current.Port = 98;
    current.ValveType = 7;
    DimensionMarks marks;
    EXPECT_EQ(ReadDimensions(f, current, marks, '.'), DataMissing);
    EXPECT_EQ(marks.missing, (std::vector<B>{B::EdRcrank, B::EdPort}));
    EXPECT_FALSE(marks.disableSuspensionBoxes);
    // The name and the boxes that were there are in the record; the missing
    // ones and the radio groups are not.
    EXPECT_EQ(shed::NameText(current.Name), "Pacific 20x28");
    EXPECT_EQ(current.Conrod, 126.0);
    EXPECT_EQ(current.Slap, 1.6);
    EXPECT_EQ(current.Rcrank, 99.0);
    EXPECT_EQ(current.Port, 98.0);
    EXPECT_EQ(current.ValveType, 7);
}

TEST(DimensionBoxes, NameAndChoicesAndConversionErrors)
{
    // No name: nothing is read.
    {
        DimensionForm f = PacificForm();
        f.name = "";
        f.Box(B::EdConrod) = "";
        shed::KestrowEngine current{};
        DimensionMarks marks;
        EXPECT_EQ(ReadDimensions(f, current, marks, '.'), NameMissing);
        EXPECT_TRUE(marks.missing.empty());
        EXPECT_EQ(current.Mcrank, 0.0);
    }
    // Slot and die: the suspension boxes are disabled and not read, even
    // when they hold no number; no choice reads as outside admission and
    // suspension link.
    {
        DimensionForm f = PacificForm();
        f.Box(B::EdSusp) = "abc";
        shed::KestrowEngine current{};
        current.Susp = 5;
        DimensionMarks marks;
        EXPECT_EQ(ReadDimensions(f, current, marks, '.'), Complete);
        EXPECT_TRUE(marks.disableSuspensionBoxes);
        EXPECT_EQ(current.Susp, 5.0);
        EXPECT_EQ(current.ValveType, 1);
        EXPECT_EQ(current.RadiusRodType, 1);

        f.valveType = NoValveType;
        f.radiusRod = NoRadiusRod;
        f.Box(B::EdSusp) = "14";
        f.Box(B::EdSusploc) = "60,5";
        EXPECT_THROW(ReadDimensions(f, current, marks, '.'), plat::EConvertError);
        EXPECT_EQ(current.ValveType, -1);
        EXPECT_EQ(current.RadiusRodType, -1);
        EXPECT_EQ(current.Susp, 14.0) << "what was read before the error stays";
        f.Box(B::EdSusploc) = "60.5";
        EXPECT_EQ(ReadDimensions(f, current, marks, '.'), Complete);
        EXPECT_FALSE(marks.disableSuspensionBoxes);
        EXPECT_EQ(current.Susploc, 60.5);
    }
    // Two empty boxes, then one that is not a number: the two are marked and
    // the conversion error stops the reading.
    {
        DimensionForm f = PacificForm();
        f.Box(B::EdConrod) = "";
        f.Box(B::EdMcrank) = "";
        f.Box(B::EdCrtoLt) = "8O";
        shed::KestrowEngine current{};
        DimensionMarks marks;
        try {
            ReadDimensions(f, current, marks, '.');
            FAIL() << "no conversion error";
        } catch (const EBoxConvertError& e) {
            EXPECT_STREQ(e.what(), "Crankshaft to Link trunnion (h): '8O' is not a valid floating point value");
            EXPECT_EQ(e.Box(), B::EdCrtoLt);
        }
        EXPECT_EQ(marks.missing, (std::vector<B>{B::EdConrod, B::EdMcrank}));
        EXPECT_EQ(current.Rcrank, 6.5);
        EXPECT_EQ(current.CrtoLtv, 0.0);
    }
}

// Every box is named by its label as the form shows it, runs of blanks as one.
TEST(DimensionFields, ABoxThatIsNotANumberIsNamedByItsLabel)
{
    const struct {
        B box;
        const char* label;
    } cases[] = {{B::EdConrod, "Connecting rod"},
                 {B::EdBset, "Backset angle (deg)"},
                 {B::EdLarm, "Lifting Arm"},
                 {B::EdElap, "Exhaust Lap"},
                 {B::EdSusploc, "Location of suspension point"}};
    for (const auto& c : cases) {
        DimensionForm f = PacificForm();
        f.radiusRod = SuspensionLink;
        f.Box(B::EdSusp) = "14";
        f.Box(B::EdSusploc) = "60";
        f.Box(c.box) = "2,5x";
        shed::KestrowEngine current{};
        DimensionMarks marks;
        try {
            ReadDimensions(f, current, marks, '.');
            ADD_FAILURE() << c.label << ": no conversion error";
        } catch (const EBoxConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(c.label) + ": '2,5x' is not a valid floating point value");
            EXPECT_EQ(e.Box(), c.box);
        }
    }
}

} // namespace
} // namespace kestrow
