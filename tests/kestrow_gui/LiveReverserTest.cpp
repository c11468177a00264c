// The live reverser of the results form: the picture and figures after a
// live move are those "Go" draws at the same angle, pixel for pixel; live
// moves write no file and "Go" writes at the angle shown; the keys of the
// angle box; an angle at which the gear fails told in the status line with
// the last good picture kept and no box; the animation going on at the new
// angle.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "KestrowSampleEngines.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "ReverserSlider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSlider>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using test::Pump;

const char* const FigureLabels[] = {"LbMid_deg", "LbDieDef",  "LbEccRod",  "LbRetcrank", "LbAngleText",
                                    "LbAngle",   "LbLinkmin", "LbLinkmax", "LbAdmB",     "LbAdmF",
                                    "LbCoB",     "LbCoF",     "LbExB",     "LbExF",      "LbCpB",
                                    "LbCpF",     "LbLeadB",   "LbLeadF",   "LbPopB",     "LbPopF"};

// A results form with an engine shown.
struct Results {
    plat::RecordingUi ui;
    FormGroup group;
    TResultForm form{FormContext{ui, group}};

    explicit Results(int sample)
    {
        form.ShowEngine(kestrow::SampleEngines().at(static_cast<std::size_t>(sample)).record);
    }
    void Go(const QString& angle)
    {
        Named<QLineEdit>(form, "EdLa_ang")->setText(angle);
        Named<QPushButton>(form, "BtGo")->click();
    }
    LiveReverserBar& Live() { return form.Live(); }
    const QImage& Picture() { return Named<plat::ImageBox>(form, "Oval")->Image(); }
    std::vector<QString> Figures()
    {
        std::vector<QString> texts;
        for (const char* name : FigureLabels)
            texts.push_back(form.LabelNamed(name)->text());
        return texts;
    }
    QString Angle() { return Named<QLineEdit>(form, "EdLa_ang")->text(); }
    void Key(int key)
    {
        QLineEdit* box = Named<QLineEdit>(form, "EdLa_ang");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
};

bool SameImage(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// For each sample gear and a few angles: a form that ran "Go" at 8 and then
// moved live to the angle shows what a form that ran "Go" at 8 and then at
// the angle shows, pixel for pixel and label for label; and "Go" at the
// angle shown leaves the live picture as it is.
TEST(LiveReverser, ALiveMoveShowsThePictureGoDrawsAtThatAngle)
{
    test::WorkFolder folder;
    for (int sample = 0; sample < 3; ++sample)
        for (const int tenths : {-123, 0, 57, 200}) {
            SCOPED_TRACE("sample " + std::to_string(sample) + ", " + std::to_string(tenths) + " tenths");
            Results live(sample), went(sample);
            live.Go("8");
            went.Go("8");
            live.Live().Slider().setValue(tenths); // as a drag moves it
            ASSERT_TRUE(live.ui.shown.empty()) << live.ui.Texts().front();
            ASSERT_TRUE(live.Live().PictureCurrent());
            went.Go(live.Angle());
            ASSERT_TRUE(went.ui.shown.empty());
            EXPECT_TRUE(SameImage(live.Picture(), went.Picture()));
            EXPECT_EQ(live.Figures(), went.Figures());
            const QImage shown = live.Picture().copy();
            Named<QPushButton>(live.form, "BtGo")->click();
            EXPECT_TRUE(SameImage(live.Picture(), shown)) << "Go at the angle shown draws the same picture";
            EXPECT_EQ(live.Figures(), went.Figures());
        }
}

// Many live moves leave the picture with one live oval over what "Go" drew:
// the earlier moves' ovals are gone.
TEST(LiveReverser, EachMoveReplacesTheLastLiveOval)
{
    test::WorkFolder folder;
    Results live(0), went(0);
    live.Go("-6");
    went.Go("-6");
    for (int t = 0; t <= 150; t += 7)
        live.Live().Slider().setValue(t);
    live.Live().Slider().setValue(80);
    went.Go("8");
    EXPECT_TRUE(SameImage(live.Picture(), went.Picture()));
    EXPECT_EQ(live.Live().LiveMoves(), 23);
    // "Go" at another angle typed: its oval over the last "Go"'s, the live
    // one gone.
    Results goneOn(0);
    goneOn.Go("-6");
    goneOn.Go("-3");
    live.Go("-3");
    EXPECT_TRUE(SameImage(live.Picture(), goneOn.Picture()));
    EXPECT_EQ(live.Figures(), goneOn.Figures());
}

TEST(LiveReverser, LiveMovesWriteNoFilesAndGoWritesAtTheAngleShown)
{
    test::WorkFolder folder;
    const auto listing = [&folder] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    Results r(0);
    const std::vector<std::string> before = listing();
    const std::string engines = folder.Read("wal_data.dat");
    for (int t = -200; t <= 300; t += 25)
        r.Live().Slider().setValue(t);
    r.Key(Qt::Key_Up);
    r.Key(Qt::Key_PageDown);
    EXPECT_EQ(r.Live().LiveMoves(), 23);
    EXPECT_EQ(listing(), before) << "nothing written by live moves";
    EXPECT_EQ(folder.Read("wal_data.dat"), engines);
    EXPECT_TRUE(Named<QPushButton>(r.form, "BtGo")->isEnabled());
    EXPECT_TRUE(Named<QPushButton>(r.form, "BtAnima")->isEnabled()) << "the tables are of the angle shown";

    ASSERT_EQ(r.Angle(), "25.5");
    Named<QPushButton>(r.form, "BtGo")->click();
    ASSERT_TRUE(r.ui.shown.empty());
    EXPECT_NE(folder.Read("results.txt").find("Lifting arm at  25.5 deg\r\n"), std::string::npos);
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u);
}

// Up and Down step 0.5 deg, Page Up and Page Down 5 deg, from the angle in
// the box, each a live move like the slider's.
TEST(LiveReverser, KeysOfTheAngleBoxStepTheAngle)
{
    test::WorkFolder folder;
    Results r(0);
    r.Go("8");
    struct Step {
        int key;
        const char* angle;
        int slider; // tenths
    } steps[] = {{Qt::Key_Up, "8.5", 85},        {Qt::Key_Up, "9", 90},         {Qt::Key_PageUp, "14", 140},
                 {Qt::Key_Down, "13.5", 135},    {Qt::Key_PageDown, "8.5", 85}, {Qt::Key_PageDown, "3.5", 35},
                 {Qt::Key_PageDown, "-1.5", -15}};
    int moves = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.angle);
        const std::vector<QString> before = r.Figures();
        r.Key(s.key);
        EXPECT_EQ(r.Angle(), s.angle);
        EXPECT_EQ(r.Live().Slider().value(), s.slider);
        EXPECT_EQ(r.Live().LiveMoves(), ++moves);
        EXPECT_NE(r.Figures(), before) << "re-solved";
        Results went(0);
        went.Go("8");
        went.Go(s.angle);
        EXPECT_EQ(r.Figures(), went.Figures());
    }
    // A typed angle is where the next step starts from; the slider follows
    // the typing.
    Named<QLineEdit>(r.form, "EdLa_ang")->setText("20");
    EXPECT_EQ(r.Live().Slider().value(), 200);
    r.Key(Qt::Key_Down);
    EXPECT_EQ(r.Angle(), "19.5");
    EXPECT_TRUE(r.ui.shown.empty());
}

// Past the end of the range (the keys go on where the slider stops) the
// gear fails: the status says so in words, no box is shown, the picture and
// figures of the last good angle stay, marked as not current; back inside,
// the picture is current again.
TEST(LiveReverser, AnAngleWhereTheGearFailsIsToldWithoutABox)
{
    test::WorkFolder folder;
    for (int sample = 0; sample < 3; ++sample) {
        SCOPED_TRACE(sample);
        Results r(sample);
        const kestrow::live::ReverserRange range = r.Live().Range();
        ASSERT_TRUE(range.assembles);
        if (range.high >= 900)
            continue;
        r.Live().Slider().setValue(range.high);
        ASSERT_TRUE(r.Live().PictureCurrent());
        const QString good = r.Angle();
        const QImage picture = r.Picture().copy();
        const std::vector<QString> figures = r.Figures();
        r.Key(Qt::Key_Up); // beyond the last tenth that assembles
        EXPECT_TRUE(r.ui.shown.empty()) << r.ui.Texts().front();
        EXPECT_FALSE(r.Live().PictureCurrent());
        EXPECT_FALSE(Named<QWidget>(*Named<plat::ImageBox>(r.form, "Oval"), "NotCurrentMark")->isHidden());
        const QString status = r.Live().Status().text();
        EXPECT_TRUE(status.startsWith("Not current: at " + r.Angle() + " deg ")) << status.toStdString();
        EXPECT_TRUE(status.contains("cannot be assembled") || status.contains("does not settle") ||
                    status.contains("cannot be solved"))
            << status.toStdString();
        EXPECT_TRUE(status.endsWith("still those of " + good + " deg.")) << status.toStdString();
        EXPECT_TRUE(SameImage(r.Picture(), picture)) << "the last good picture stays";
        EXPECT_EQ(r.Figures(), figures);
        EXPECT_EQ(r.Live().Slider().value(), range.high) << "the thumb stays at its end";
        r.Key(Qt::Key_Down);
        EXPECT_TRUE(r.Live().PictureCurrent());
        EXPECT_TRUE(r.Live().Status().text().startsWith("Live at ")) << r.Live().Status().text().toStdString();
        EXPECT_TRUE(r.ui.shown.empty());
    }
}

// The animation keeps running through live moves, at the new angle.
TEST(LiveReverser, TheAnimationGoesOnAtTheNewAngle)
{
    test::WorkFolder folder;
    Results r(0);
    TAnimaForm anima(FormContext{r.ui, r.group}, r.form);
    r.form.SetAnimaForm(&anima);
    Pump(30); // the results form is active before "Animate" is pressed
    r.Go("8");
    Named<QPushButton>(r.form, "BtAnima")->click();
    Pump(30);
    Named<QPushButton>(anima, "BtTog")->click();
    Pump(60);
    ASSERT_TRUE(anima.Running());
    const QPoint arm8 = anima.GearPixel(0, kestrow::ArmEnd);
    r.Live().Slider().setValue(250);
    const int frames = anima.FramesDrawn();
    Pump(100);
    EXPECT_TRUE(anima.Running());
    EXPECT_GT(anima.FramesDrawn(), frames);
    EXPECT_NE(anima.GearPixel(0, kestrow::ArmEnd), arm8) << "the gear drawn is the one at the new angle";
    Named<QPushButton>(anima, "BtTog")->click();
    Pump(60);
    EXPECT_FALSE(anima.Running());
    EXPECT_TRUE(r.ui.shown.empty());
}

} // namespace
