// Every Prenmoor window walked through the states a user puts it in (nothing
// picked, each sample engine, a long name of wide letters, a run of the
// locomotive and of the mill engine with both plot windows, the map after a
// run): no text is cut by its control, no two controls cover each other and
// every control lies inside its window, in the embedded fonts. Long names
// show their start, with the whole name in a tooltip.
#include "GuiFixture.h"
#include "LayoutCheck.h"
#include "MapWindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QFontMetrics>

namespace prenmoor::gui::test {
namespace {

using steam::test::ExpectTidyLayout;

const QString WideName(29, QLatin1Char('W'));

class PrenmoorLayout : public ::testing::Test {
protected:
    WorkFolder folder;
    Program p;
    void SetUp() override
    {
        folder.CopySamples();
        // The map's valve gears come from Kestrow's engines.
        fs::copy_file(fs::path(PRENMOOR_SAMPLES) / "wal_data.dat", folder.Path() / "wal_data.dat");
        p.Start();
    }
    TMainForm& f() { return *p.main; }

    void ExpectTidy(const std::string& state)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{p.main, p.display, p.valve, p.film})
            ExpectTidyLayout(*w, state);
        if (f().Map() != nullptr)
            ExpectTidyLayout(*f().Map(), state);
    }
    void Run(const std::string& engine, const char* speed, const char* cover, bool outside)
    {
        p.Pick(engine);
        ExpectTidy(engine + " picked");
        Named<QCheckBox>(f(), "CbOutside")->setChecked(outside);
        p.Type(Named<QLineEdit>(f(), "EdSpeed"), speed);
        p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), cover);
        Named<QPushButton>(f(), "BtnPerform")->click();
        ASSERT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text;
        Named<QPushButton>(*p.display, "BtValve")->click();
        Named<QPushButton>(*p.display, "BtFilm")->click();
        ExpectTidy(engine + " run at " + speed);
    }
};

TEST_F(PrenmoorLayout, EveryWindowIsTidyInEveryState)
{
    ExpectTidy("nothing picked");
    Run("Pacific 20x28", "40", "150", false);
    Run("Mill engine 18x36", "90", "110", true);

    // A long name of wide letters: typed as a new engine, then saved with the
    // Pacific's figures, picked and run.
    Named<QLineEdit>(f(), "Ed_EnterNew")->setText(WideName);
    ExpectTidy("a new engine of 29 wide letters");
    p.Pick("Pacific 20x28");
    Named<QLineEdit>(f(), "EdName")->setText(WideName);
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();
    p.ui.shown.clear();
    Run(WideName.toStdString(), "55", "150", false);

    // The map of the Pacific on its own gear, with a gear of wide letters in
    // Kestrow's engines to choose as well.
    {
        shed::NoPickList list;
        plat::RecordingUi quiet;
        shed::TShed<shed::KestrowEngine> gears("wal_data.dat", quiet, list);
        gears.LoadEngines();
        shed::KestrowEngine gear{};
        gears.FindEngine("Pacific 20x28", gear);
        shed::SetNameText(gear.Name, WideName.toStdString());
        gears.SaveEngine(gear);
    }
    p.Pick("Pacific 20x28");
    f().ActMapClick();
    MapWindow* map = f().Map();
    ASSERT_NE(map, nullptr);
    ExpectTidy("the map opened");
    Named<QLineEdit>(*map, "EdCutoffs")->setText("25,40");
    Named<QLineEdit>(*map, "EdSpeeds")->setText("20,60");
    Named<QSpinBox>(*map, "SpThreads")->setValue(1);
    Named<QPushButton>(*map, "BtRun")->click();
    QElapsedTimer t;
    t.start();
    while (map->Running() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    ASSERT_FALSE(map->Running());
    ExpectTidy("the map after a run");
    Named<QComboBox>(*map, "CbGear")->setCurrentText(WideName);
    ASSERT_EQ(Named<QComboBox>(*map, "CbGear")->currentText(), WideName);
    ExpectTidy("the map with a gear of 29 wide letters");
    EXPECT_EQ(Named<QComboBox>(*map, "CbGear")->toolTip(), WideName);
}

// Where an engine's name is shown and does not fit, its start is shown and
// the whole name is in the tooltip.
TEST_F(PrenmoorLayout, LongNamesShowTheirStartWithTheWholeNameInTheTooltip)
{
    p.Pick("Pacific 20x28");
    Named<QLineEdit>(f(), "EdName")->setText(WideName);
    EXPECT_EQ(Named<QLineEdit>(f(), "EdName")->cursorPosition(), 0)
        << "the engine name box shows the start of the name";
    EXPECT_EQ(Named<QLineEdit>(f(), "EdName")->toolTip(), WideName);
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();
    p.ui.shown.clear();
    p.Pick(WideName.toStdString());
    QComboBox* list = Named<QComboBox>(f(), "CbEngine");
    EXPECT_TRUE(list->toolTip().startsWith(WideName));
    EXPECT_TRUE(list->toolTip().contains("Select engine")) << "the list keeps its hint";
    EXPECT_EQ(list->itemData(list->currentIndex(), Qt::ToolTipRole).toString(), WideName);

    Named<QPushButton>(f(), "BtnPerform")->click();
    ASSERT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text;
    QLabel* name = Named<QLabel>(*p.display, "LbEngName");
    EXPECT_EQ(name->toolTip(), WideName) << "narrowed to fit, whole in the tooltip";
    EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->width());
    EXPECT_TRUE(name->text().startsWith("WWW"));
    EXPECT_EQ(p.display->Text("LbEngName"), WideName.toStdString());
}

} // namespace
} // namespace prenmoor::gui::test
