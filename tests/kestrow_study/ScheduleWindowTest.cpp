// The Schedule window driven as a user would: its table, chart, finder and
// exports.
#include "Shed.h"
#include "ScheduleTable.h"
#include "NamedControl.h"
#include "NumFmt.h"
#include "ScheduleWindow.h"
#include "StudyFolder.h"
#include "StudyWindowSize.h"

#include <QApplication>
#include <QChartView>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace kestrow::gui {
namespace {

using ::study::test::SampleFolder;
using steam::test::Named;

// Loads engine records from a scratch copy of the sample folder, gives them to a schedule window
// and works its controls by object name. Expected rows and angles come from sweeping the same
// record directly, so the window is checked against the calculation and not against fixed numbers.
// A failed load is reported by EXPECT only, so the test goes on with whatever the record then
// holds.
shed::KestrowEngine Stored(const SampleFolder& f, const std::string& name)
{
    shed::KestrowEngine e{};
    std::string problem;
    EXPECT_TRUE(shed::LoadStoredEngine(f.Str(), name, e, problem)) << problem;
    return e;
}

TEST(ScheduleWindowTest, ShowsTheScheduleFindsAnAngleAndHandsItOver)
{
    SampleFolder f;
    ScheduleWindow w;
    w.show();
    const shed::KestrowEngine gear = Stored(f, "4-6-0 19x28 suspension link");
    w.SetEngine(gear);
    const auto whole = study::DefaultSchedule(study::GearSweeper(gear));
    ASSERT_EQ(Named<QTableWidget>(w, "Table")->rowCount(), static_cast<int>(whole.size()));
    EXPECT_EQ(Named<QTableWidget>(w, "Table")->item(0, 0)->text().toStdString(),
              plat::FormatGeneral(whole.front().angleDeg, 4));
    const auto series = Named<QChartView>(w, "Chart")->chart()->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(static_cast<QLineSeries*>(series[0])->count(), static_cast<int>(whole.size()));

    // A range past the back-gear end lists the angles where the gear fails.
    Named<QCheckBox>(w, "ChWholeRange")->setChecked(false);
    // With a as the first angle of the whole schedule, a step of 1 gives a-2, a-1 and a: three
    // rows. Only a assembles, so the chart line keeps a single point.
    Named<QDoubleSpinBox>(w, "EdFrom")->setValue(whole.front().angleDeg - 2);
    Named<QDoubleSpinBox>(w, "EdTo")->setValue(whole.front().angleDeg);
    Named<QDoubleSpinBox>(w, "EdStep")->setValue(1);
    Named<QPushButton>(w, "BtCompute")->click();
    ASSERT_EQ(Named<QTableWidget>(w, "Table")->rowCount(), 3);
    EXPECT_TRUE(Named<QTableWidget>(w, "Table")->item(0, 1)->text().startsWith("not assembled: "));
    EXPECT_EQ(static_cast<QLineSeries*>(Named<QChartView>(w, "Chart")->chart()->series()[0])->count(), 1);

    // Out of reach: said why, nothing to use.
    Named<QLineEdit>(w, "EdCutoff")->setText("99");
    Named<QPushButton>(w, "BtFind")->click();
    EXPECT_TRUE(Named<QLabel>(w, "LbFound")->text().contains("out of reach in fore gear"))
        << Named<QLabel>(w, "LbFound")->text().toStdString();
    EXPECT_FALSE(Named<QPushButton>(w, "BtUse")->isEnabled());

    // Made before the click, as a spy records only signals sent after its construction.
    QSignalSpy chosen(&w, &ScheduleWindow::AngleChosen);
    Named<QLineEdit>(w, "EdCutoff")->setText("40");
    Named<QComboBox>(w, "CbEnd")->setCurrentText("front");
    Named<QCheckBox>(w, "ChBackGear")->setChecked(true);
    Named<QPushButton>(w, "BtFind")->click();
    ASSERT_TRUE(Named<QPushButton>(w, "BtUse")->isEnabled()) << Named<QLabel>(w, "LbFound")->text().toStdString();
    Named<QPushButton>(w, "BtUse")->click();
    ASSERT_EQ(chosen.count(), 1);
    const double angle = chosen[0][0].toString().toDouble();
    EXPECT_LT(angle, 0);
    // Sweeping the angle as it was sent, in text form, also shows that its rounding keeps the
    // cut-off within the finder's tolerance.
    const auto p = study::GearSweeper(gear).Sweep(angle);
    EXPECT_NEAR(p.Events().percent[CutOffFront], 40, study::CutoffTolerancePct);
}

TEST(ScheduleWindowTest, SavesTheTableAndTheChart)
{
    SampleFolder f;
    ScheduleWindow w;
    w.show();
    w.SetEngine(Stored(f, "Pacific 20x28"));
    QString problem;
    ASSERT_TRUE(w.SaveData(QString::fromStdString(f.File("s.csv")), problem)) << problem.toStdString();
    // Searching backwards from position 0 can match only at the start, so this tests the file's
    // first characters.
    EXPECT_EQ(f.Read("s.csv").rfind("angle_deg (deg),assembles (true/false),", 0), 0u);
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("s.svg")), problem)) << problem.toStdString();
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("s.png")), problem)) << problem.toStdString();
    const std::string svg = f.Read("s.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Found only if the export keeps the title as text and does not draw it as outlines.
    EXPECT_NE(svg.find("Cut-off against lifting-arm angle"), std::string::npos);
    // A PNG file starts with the byte 0x89, so the letters are at positions 1 to 3.
    EXPECT_EQ(f.Read("s.png").substr(1, 3), "PNG");
    EXPECT_FALSE(w.SavePicture("/nonexistent/folder/s.png", problem));
}

// Escape puts the window away from wherever the focus is in it, as a dialog;
// the table keeps its schedule for the next showing.
TEST(ScheduleWindowTest, EscapeClosesIt)
{
    SampleFolder f;
    ScheduleWindow w;
    w.show();
    w.SetEngine(Stored(f, "Pacific 20x28"));
    // The edit box, spin box and table may handle keys themselves, so each is tried as well as the
    // window. The event goes straight to the widget, so none needs the real focus.
    for (QWidget* focus :
         std::initializer_list<QWidget*>{Named<QLineEdit>(w, "EdCutoff"), Named<QDoubleSpinBox>(w, "EdFrom"),
                                         Named<QTableWidget>(w, "Table"), &w}) {
        // The round before closed the window, so it is shown again; otherwise the check below
        // would pass without Escape doing anything.
        w.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &escape);
        EXPECT_FALSE(w.isVisible()) << focus->objectName().toStdString();
    }
    EXPECT_GT(Named<QTableWidget>(w, "Table")->rowCount(), 0);
}

// The window is not shown here because the helper first checks its size unshown, then shows it.
// Enlarged by 300 x 200, table and chart must both grow in width and height; at the smallest size
// each must shrink in at least one direction and stay inside the window.
TEST(ScheduleWindowTest, OpensSmallEnoughAndItsTableAndChartFollowTheWindow)
{
    SampleFolder f;
    ScheduleWindow w;
    w.SetEngine(Stored(f, "Pacific 20x28"));
    ::study::test::ExpectPartsFollowTheWindow(w, {Named<QTableWidget>(w, "Table"), Named<QChartView>(w, "Chart")});
}

} // namespace
} // namespace kestrow::gui
