// The Performance map window driven as a user would.
#include "NamedControl.h"
#include "Shed.h"
#include "ScheduleTable.h"
#include "MapTable.h"
#include "MapCharts.h"
#include "MapWindow.h"
#include "PrenmoorBatch.h"
#include "StudyFolder.h"
#include "StudyWindowSize.h"

#include <QChartView>
#include <QColor>
#include <QImage>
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

#include <sstream>
#include <tuple>

namespace prenmoor::gui {
namespace {

using steam::test::Named;
using ::study::test::SampleFolder;

TEST(MapWindowTest, RunsTheMapOnThreadsAndShowsTableChartsAndFailures)
{
    // The folder is declared before the window, so it is destroyed after the window that was given
    // its path.
    SampleFolder f;
    MapWindow w(QString::fromStdString(f.Str()));
    w.show();
    shed::PrenmoorEngine engine{};
    std::string problem;
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), "Pacific 20x28", engine, problem)) << problem;
    w.SetEngine(engine);
    EXPECT_EQ(Named<QComboBox>(w, "CbGear")->currentText(), "Pacific 20x28"); // the gear of the same name
    // Two cut-offs by three speeds make 2 x 3 = 6 cells, the progress value and row count expected
    // below. The 99 % is there to fail, so one run covers finished and failed cells together.
    Named<QLineEdit>(w, "EdCutoffs")->setText("30,99");
    Named<QLineEdit>(w, "EdSpeeds")->setText("20,40,60");
    Named<QSpinBox>(w, "SpThreads")->setValue(2);
    // The spy has to be connected before the click or it could miss the signal. Its wait() then
    // turns the event loop, which signals queued from other threads need to be delivered here.
    QSignalSpy finished(&w, &MapWindow::Finished);
    Named<QPushButton>(w, "BtRun")->click();
    // click() runs its slots before it returns and no event loop has turned yet, so the button
    // must already be disabled at this point.
    EXPECT_FALSE(Named<QPushButton>(w, "BtRun")->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(Named<QPushButton>(w, "BtRun")->isEnabled());
    EXPECT_EQ(Named<QProgressBar>(w, "Progress")->value(), 6);
    ASSERT_EQ(Named<QTableWidget>(w, "Table")->rowCount(), 6);
    const QString message = Named<QLabel>(w, "LbMessage")->text();
    EXPECT_TRUE(message.contains("failed")) << message.toStdString();

    // The same cells as the map on one thread.
    study::MapRequest r;
    // The request is filled by hand with what the window was given or picked itself; the gear is
    // loaded under the name that the gear box showed above.
    r.engine = engine;
    r.folder = f.Str();
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), "Pacific 20x28", r.gear, problem));
    r.cutoffs = {30, 99};
    r.speeds = {"20", "40", "60"};
    // The test types no cover temperature into the window, so this value has to agree with the one
    // the window opens with.
    r.cover = "150";
    // Comparing the whole CSV checks the order of the rows as well as their numbers: two threads
    // may finish cells in another order than one, and the table must not show it.
    EXPECT_EQ(study::MapTable(w.Cells(), true).Csv(), study::MapTable(study::RunMap(r, 1), true).Csv());

    // A failed cell says why in the table; the charts draw the others.
    // Headed in words with their units, not by the CSV's column names.
    const QTableWidget* table = Named<QTableWidget>(w, "Table");
    QStringList heads;
    for (int c = 0; c < table->columnCount(); ++c)
        heads << table->horizontalHeaderItem(c)->text();
    // The exact wording is pinned for the first six columns; the loop after it checks the rest for
    // the underscores of CSV names.
    EXPECT_EQ(heads.mid(0, 6), (QStringList{"Cut-off\n(% of stroke)", "Lifting-arm angle\n(deg)", "Speed\n(mph)", "Run",
                                            "Why it failed", "Steam\n(lb/h)"}));
    for (const QString& h : heads)
        EXPECT_FALSE(h.contains('_')) << h.toStdString();
    // Rows run through the speeds within a cut-off: rows 0 to 2 are 30 % and rows 3 to 5 are 99 %,
    // so row 3 is 99 % at 20 mph. Column 3 is "Run" and column 4 "Why it failed".
    EXPECT_EQ(Named<QTableWidget>(w, "Table")->item(0, 3)->text(), "yes");
    EXPECT_EQ(Named<QTableWidget>(w, "Table")->item(3, 3)->text(), "no");
    EXPECT_TRUE(Named<QTableWidget>(w, "Table")->item(3, 4)->text().contains("out of reach"));
    const auto series = w.ChartOf(study::MapFigure::Ihp)->chart()->series();
    // A cut-off keeps its series even when none of its cells finished: 30 % has a point for each
    // of the three speeds, 99 % has an empty line.
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(static_cast<QLineSeries*>(series[0])->count(), 3);
    EXPECT_EQ(static_cast<QLineSeries*>(series[1])->count(), 0);

    QString why;
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("map.svg")), why)) << why.toStdString();
    // The call takes nothing but the path and the reason, so the kind of picture follows from the
    // file name.
    ASSERT_TRUE(w.SavePicture(QString::fromStdString(f.File("map.png")), why)) << why.toStdString();
    EXPECT_NE(f.Read("map.svg").find("Indicated horsepower"), std::string::npos);
    // A PNG file begins with a byte that is no letter, and the three letters come after it, hence
    // the start at 1.
    EXPECT_EQ(f.Read("map.png").substr(1, 3), "PNG");
    ASSERT_TRUE(w.SaveData(QString::fromStdString(f.File("map.csv")), why));
    // rfind with position 0 can match at the very start and nowhere else, so this tests how the
    // file begins. Unlike the table on screen, the saved data keeps the CSV's column names.
    EXPECT_EQ(f.Read("map.csv").rfind("cutoff_pct (% of stroke),angle_deg (deg),speed (mph),", 0), 0u);
}

TEST(MapWindowTest, SettingsThatCannotBeUsedAreNamedAndNothingRuns)
{
    SampleFolder f;
    MapWindow w(QString::fromStdString(f.Str()));
    shed::PrenmoorEngine engine{};
    std::string problem;
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), "Pacific 20x28", engine, problem));
    w.SetEngine(engine);
    // One window serves all five rows, so both fields are set again for each and nothing is left
    // over from the row before. Just one of the two is wrong in a row, which ties the message to
    // it.
    for (const auto& [speeds, cover, says] : std::vector<std::tuple<QString, QString, QString>>{
             {"80:10:5", "150", "range"},
             {"0,20", "150", "speed 0 is outside the speeds from 2 mph up"},
             {"1.5,20", "150", "speed 1.5 is outside the speeds from 2 mph up"},
             {"20", "-300", "cover temperature"},
             {"20", "371", "above the steam temperature of engine \"Pacific 20x28\""}}) {
        Named<QLineEdit>(w, "EdSpeeds")->setText(speeds);
        Named<QLineEdit>(w, "EdCover")->setText(cover);
        Named<QPushButton>(w, "BtRun")->click();
        // No event loop turns between the click and this check, so the refusal has to come from
        // within the click itself.
        EXPECT_FALSE(w.Running());
        const QString message = Named<QLabel>(w, "LbMessage")->text();
        EXPECT_TRUE(message.contains(says)) << message.toStdString();
    }
}

TEST(MapWindowTest, TheCommandLineSavesTheChartsAsVectorsAndPixels)
{
    SampleFolder f;
    // Runs the command in this process with a fixed engine, gear and grid, and adds the arguments
    // of the case at the end. Standard output is dropped; the error text goes to the caller.
    const auto run = [&](std::vector<std::string> args, const study::MapPictureWriter& writer, std::string& errText) {
        std::vector<std::string> all{"prenmoor",      "--map",     "--engine", "Pacific 20x28", "--gear",
                                     "Pacific 20x28", "--cutoffs", "25,35,99", "--speeds",      "30,50",
                                     "--cover",       "150",       "--dir",    f.Str()};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of "all", so that vector must be complete before this
        // point and must not change until the command returns.
        std::vector<char*> argv;
        for (auto& s : all)
            argv.push_back(s.data());
        std::ostringstream out, err;
        const int status = RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err, {}, writer);
        errText = err.str();
        return status;
    };
    std::string err;
    ASSERT_EQ(run({"--svg", f.File("map.svg"), "--png", f.File("map.png")}, SaveMapPictureFile, err), 0) << err;

    // Vectors: a polyline per curve of the finished cut-offs (the
    // unreachable 99 % has none), the titles as text, no embedded image.
    const std::string svg = f.Read("map.svg");
    EXPECT_EQ(svg.find("data:image"), std::string::npos);
    for (const char* text : {"Indicated horsepower", "Indicated tractive effort (lb)", "Steam per IHP-hour (lb)",
                             "Speed (mph)", "25 %", "35 %", "GEAR: Pacific 20x28"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    std::size_t polylines = 0;
    // Searching on from at + 1 steps past the match just counted; without it the loop would find
    // the same one for ever.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_GE(polylines, 6u); // 2 curves in each of 3 charts

    // Pixels: the three charts side by side, curves in colour on white.
    const QImage png(QString::fromStdString(f.File("map.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 1800);
    int coloured = 0;
    // Every second pixel both ways is a quarter of the picture. White, grey and black have
    // saturation 0, so what counts above 128 is strong colour, as curves have and axes or text in
    // grey do not.
    for (int y = 0; y < png.height(); y += 2)
        for (int x = 0; x < png.width(); x += 2)
            coloured += QColor(png.pixel(x, y)).saturation() > 128 ? 1 : 0;
    EXPECT_GT(coloured, 300);

    // A picture that cannot be written fails the command after the map; one
    // asked of a program without windows is refused before anything runs.
    EXPECT_EQ(run({"--png", f.File("no such folder/map.png")}, SaveMapPictureFile, err), 1);
    EXPECT_NE(err.find("no such folder/map.png"), std::string::npos) << err;
    // The empty writer stands for a program built without windows.
    EXPECT_EQ(run({"--svg", f.File("other.svg")}, {}, err), 2);
    EXPECT_NE(err.find("--svg needs the program built with its windows"), std::string::npos) << err;
    EXPECT_FALSE(f.Exists("other.svg"));
    EXPECT_EQ(run({"--png", ""}, SaveMapPictureFile, err), 2);
    EXPECT_NE(err.find("--png needs a file name"), std::string::npos) << err;
}

// No map is run here: the table and the chart are checked with an engine set and no results.
TEST(MapWindowTest, OpensSmallEnoughAndItsTableAndChartsFollowTheWindow)
{
    SampleFolder f;
    MapWindow w(QString::fromStdString(f.Str()));
    shed::PrenmoorEngine engine{};
    std::string problem;
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), "Pacific 20x28", engine, problem)) << problem;
    w.SetEngine(engine);
    ::study::test::ExpectPartsFollowTheWindow(w, {Named<QTableWidget>(w, "Table"), w.ChartOf(study::MapFigure::Ihp)});
}

} // namespace
} // namespace prenmoor::gui
