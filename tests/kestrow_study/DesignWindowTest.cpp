// The Design window driven as a user would: a design run to its end and its
// proposal saved under a new name, a name that is taken, and Stop.
#include "DesignWindow.h"
#include "LayoutCheck.h"
#include "Shed.h"
#include "RecordingUi.h"
#include "StudyFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace kestrow::gui {
namespace {

using ::study::test::SampleFolder;

shed::KestrowEngine Stored(const SampleFolder& f, const std::string& name)
{
    shed::KestrowEngine e{};
    std::string problem;
    EXPECT_TRUE(shed::LoadStoredEngine(f.Str(), name, e, problem)) << problem;
    return e;
}

// A short design: fore gear, two cut-offs.
void ShortDesign(DesignWindow& w)
{
    w.findChild<QComboBox*>("Gears")->setCurrentText("fore");
    w.findChild<QLineEdit*>("Cutoffs")->setText("25,55");
}

TEST(DesignWindowTest, DesignsShowsTheFiguresAndSavesTheProposalUnderANewName)
{
    SampleFolder f;
    plat::RecordingUi ui;
    DesignWindow w(Stored(f, "Pacific 20x28"), f.File("wal_data.dat"), ui);
    w.show();
    ShortDesign(w);
    auto* save = w.findChild<QPushButton*>("BtSaveAs");
    EXPECT_FALSE(save->isEnabled());
    w.findChild<QPushButton*>("BtDesign")->click();
    w.WaitForDesign();
    ASSERT_NE(w.Result(), nullptr);
    EXPECT_TRUE(w.Result()->improved);
    EXPECT_LT(w.Result()->after.fineWorst, w.Result()->before.fineWorst);
    EXPECT_EQ(w.findChild<QProgressBar*>("Progress")->value(), 1000);
    // A row for each listed cut-off, before and after side by side; a row for
    // each variable, by the form's label with the record name as its tip.
    auto* table = w.findChild<QTableWidget*>("Table");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 1)->text(), "55");
    EXPECT_FALSE(table->item(1, 9)->text().isEmpty());
    auto* variables = w.findChild<QTableWidget*>("Variables");
    ASSERT_EQ(variables->rowCount(), 6);
    EXPECT_EQ(variables->item(4, 0)->text(), "Radius rod (in)");
    EXPECT_EQ(variables->item(4, 0)->toolTip(), "Radrod");
    ASSERT_TRUE(save->isEnabled());

    // A name the record cannot hold is refused, never replaced.
    const std::string unchanged = f.Read("wal_data.dat");
    w.findChild<QLineEdit*>("NewName")->setText(QString::fromUtf8("Pacific \u2013 even"));
    save->click();
    EXPECT_NE(ui.shown.back().text.find("cannot hold"), std::string::npos) << ui.shown.back().text;
    EXPECT_EQ(f.Read("wal_data.dat"), unchanged);

    // A name that is stored already: nothing is saved.
    const std::string before = f.Read("wal_data.dat");
    w.findChild<QLineEdit*>("NewName")->setText("Mogul 18x26 slide valves");
    save->click();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().text.find("stored already"), std::string::npos) << ui.shown.back().text;
    EXPECT_EQ(f.Read("wal_data.dat"), before);

    w.findChild<QLineEdit*>("NewName")->setText("Pacific even");
    save->click();
    EXPECT_EQ(ui.shown.back().text, "Saved as Pacific even");
    const shed::KestrowEngine saved = Stored(f, "Pacific even");
    EXPECT_EQ(saved.CrtoLt, w.Result()->proposal.CrtoLt);
    EXPECT_EQ(Stored(f, "Pacific 20x28").CrtoLt, 80); // the original as it was

    // The command line proposes the same gear for the same entries.
    shed::KestrowEngine cli = w.Result()->proposal;
    const auto r = kestrow::design::DesignGear(Stored(f, "Pacific 20x28"), [&] {
        kestrow::design::DesignRequest q;
        q.gears = kestrow::design::DesignGears::Fore;
        q.cutoffs = {25, 55};
        const shed::KestrowEngine e = Stored(f, "Pacific 20x28");
        q.vary = kestrow::design::VariablesWithin(e, kestrow::design::DefaultDesignFields(e), 15);
        return q;
    }());
    cli = r.proposal;
    for (const auto& v : r.vary)
        EXPECT_EQ(kestrow::design::FieldValue(cli, v.field), kestrow::design::FieldValue(saved, v.field))
            << kestrow::design::FieldName(v.field);
}

// A suspension-link gear offers its suspension link; a slot-and-die gear does not.
TEST(DesignWindowTest, TheSuspensionLinkIsOfferedOnASuspensionLinkGearOnly)
{
    SampleFolder f;
    plat::RecordingUi ui;
    DesignWindow slot(Stored(f, "Pacific 20x28"), f.File("wal_data.dat"), ui);
    EXPECT_EQ(slot.findChild<QCheckBox*>("VarySusp"), nullptr);
    DesignWindow link(Stored(f, "4-6-0 19x28 suspension link"), f.File("wal_data.dat"), ui);
    auto* susp = link.findChild<QCheckBox*>("VarySusp");
    ASSERT_NE(susp, nullptr);
    EXPECT_EQ(susp->text(), "Suspension link (in)");
    EXPECT_TRUE(susp->isChecked());
}

TEST(DesignWindowTest, StopLeavesNothingToSave)
{
    SampleFolder f;
    plat::RecordingUi ui;
    DesignWindow w(Stored(f, "Pacific 20x28"), f.File("wal_data.dat"), ui);
    w.show();
    const std::string before = f.Read("wal_data.dat");
    ASSERT_TRUE(w.StartDesign());
    w.findChild<QPushButton*>("BtStop")->click();
    w.WaitForDesign();
    EXPECT_EQ(w.Result(), nullptr); // a stopped design leaves no figures
    EXPECT_EQ(w.findChild<QTableWidget*>("Variables")->rowCount(), 0);
    EXPECT_FALSE(w.findChild<QPushButton*>("BtSaveAs")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>("BtDesign")->isEnabled());
    EXPECT_EQ(f.Read("wal_data.dat"), before);
}

TEST(DesignWindowTest, EntriesThatCannotBeUsedAreNamed)
{
    SampleFolder f;
    plat::RecordingUi ui;
    DesignWindow w(Stored(f, "Pacific 20x28"), f.File("wal_data.dat"), ui);
    w.findChild<QLineEdit*>("LowerRadrod")->setText("70"); // above its value, 67
    EXPECT_FALSE(w.StartDesign());
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().text.find("Radius rod"), std::string::npos);
    w.findChild<QLineEdit*>("LowerRadrod")->setText("60");
    w.findChild<QLineEdit*>("Cutoffs")->setText("25,abc");
    EXPECT_FALSE(w.StartDesign());
    EXPECT_NE(ui.shown.back().text.find("cut-offs"), std::string::npos);
    EXPECT_FALSE(w.Running());
}

// The window tidy on its own fonts: before a design, and after one on a
// suspension-link gear with its longest rows.
TEST(DesignWindowTest, NoTextIsCutAndNoControlsOverlap)
{
    SampleFolder f;
    plat::RecordingUi ui;
    DesignWindow w(Stored(f, "4-6-0 19x28 suspension link"), f.File("wal_data.dat"), ui);
    w.show();
    steam::test::ExpectTidyLayout(w, "opened");
    ShortDesign(w);
    w.findChild<QPushButton*>("BtDesign")->click();
    w.WaitForDesign();
    ASSERT_NE(w.Result(), nullptr);
    steam::test::ExpectTidyLayout(w, "designed");
}

} // namespace
} // namespace kestrow::gui
