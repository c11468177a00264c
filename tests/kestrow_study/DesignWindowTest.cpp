// The Design window driven as a user would: a design run to its end and its
// proposal saved under a new name, a name that is taken, and Stop.
#include "DesignWindow.h"
#include "Shed.h"
#include "RecordingUi.h"
#include "StudyFolder.h"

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
    EXPECT_LT(w.Result()->after.worst, w.Result()->before.worst);
    EXPECT_EQ(w.findChild<QProgressBar*>("Progress")->value(), 1000);
    // A row for each variable and seven for each cut-off, and more.
    EXPECT_GE(w.findChild<QTableWidget*>("Table")->rowCount(), 6 + 2 * 7);
    ASSERT_TRUE(save->isEnabled());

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
    ASSERT_NE(w.Result(), nullptr);
    EXPECT_TRUE(w.Result()->stopped);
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
    EXPECT_NE(ui.shown.back().text.find("Radrod"), std::string::npos);
    w.findChild<QLineEdit*>("LowerRadrod")->setText("60");
    w.findChild<QLineEdit*>("Cutoffs")->setText("25,abc");
    EXPECT_FALSE(w.StartDesign());
    EXPECT_NE(ui.shown.back().text.find("cut-offs"), std::string::npos);
    EXPECT_FALSE(w.Running());
}

} // namespace
} // namespace kestrow::gui
