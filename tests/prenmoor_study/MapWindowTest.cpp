// The Performance map window driven as a user would.
#include "GearStudyCommands.h"
#include "MapCommands.h"
#include "MapWindow.h"
#include "StudyFolder.h"

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace prenmoor::gui {
namespace {

using ::study::test::SampleFolder;

TEST(MapWindowTest, RunsTheMapOnThreadsAndShowsTableChartsAndFailures)
{
    SampleFolder f;
    MapWindow w(QString::fromStdString(f.Str()));
    w.show();
    shed::PrenmoorEngine engine{};
    std::string problem;
    ASSERT_TRUE(study::LoadPrenmoorEngine(f.Str(), "Pacific 20x28", engine, problem)) << problem;
    w.SetEngine(engine);
    EXPECT_EQ(w.GearBox()->currentText(), "Pacific 20x28"); // the gear of the same name
    w.CutoffsBox()->setText("30,99");
    w.SpeedsBox()->setText("20,40,60");
    w.ThreadsBox()->setValue(2);
    QSignalSpy finished(&w, &MapWindow::Finished);
    w.RunButton()->click();
    EXPECT_FALSE(w.RunButton()->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(w.RunButton()->isEnabled());
    EXPECT_EQ(w.Progress()->value(), 6);
    ASSERT_EQ(w.Table()->rowCount(), 6);
    EXPECT_TRUE(w.Message()->text().contains("failed")) << w.Message()->text().toStdString();

    // The same cells as the map on one thread.
    study::MapRequest r;
    r.engine = engine;
    r.folder = f.Str();
    ASSERT_TRUE(kestrow::study::LoadStoredEngine(f.Str(), "Pacific 20x28", r.gear, problem));
    r.cutoffs = {30, 99};
    r.speeds = {"20", "40", "60"};
    r.cover = "150";
    EXPECT_EQ(study::MapTable(w.Cells(), true).Csv(), study::MapTable(study::RunMap(r, 1), true).Csv());

    // A failed cell says why in the table; the charts draw the others.
    EXPECT_EQ(w.Table()->item(0, 3)->text(), "yes");
    EXPECT_EQ(w.Table()->item(3, 3)->text(), "no");
    EXPECT_TRUE(w.Table()->item(3, 4)->text().contains("out of reach"));
    const auto series = w.ChartOf(study::MapFigure::Ihp)->chart()->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(static_cast<QLineSeries*>(series[0])->count(), 3);
    EXPECT_EQ(static_cast<QLineSeries*>(series[1])->count(), 0);

    QString why;
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("map.svg")), why)) << why.toStdString();
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("map.png")), why)) << why.toStdString();
    EXPECT_NE(f.Read("map.svg").find("Indicated horsepower"), std::string::npos);
    EXPECT_EQ(f.Read("map.png").substr(1, 3), "PNG");
    ASSERT_TRUE(w.SaveData(QString::fromStdString(f.File("map.csv")), why));
    EXPECT_EQ(f.Read("map.csv").rfind("cutoff_pct (% of stroke),angle_deg (deg),speed (mph),", 0), 0u);
}

TEST(MapWindowTest, SettingsThatCannotBeUsedAreNamedAndNothingRuns)
{
    SampleFolder f;
    MapWindow w(QString::fromStdString(f.Str()));
    shed::PrenmoorEngine engine{};
    std::string problem;
    ASSERT_TRUE(study::LoadPrenmoorEngine(f.Str(), "Pacific 20x28", engine, problem));
    w.SetEngine(engine);
    for (const auto& [speeds, cover, says] : std::vector<std::tuple<QString, QString, QString>>{
             {"80:10:5", "150", "range"}, {"0,20", "150", "speed 0 is outside the speeds above 0"}, {"20", "-300", "cover temperature"}}) {
        w.SpeedsBox()->setText(speeds);
        w.CoverBox()->setText(cover);
        w.RunButton()->click();
        EXPECT_FALSE(w.Running());
        EXPECT_TRUE(w.Message()->text().contains(says)) << w.Message()->text().toStdString();
    }
}

} // namespace
} // namespace prenmoor::gui
