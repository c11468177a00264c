// "Live…" of the data-entry form's Design menu: the window of live
// dimensions follows its sliders (the oval, the events, the cut-off curves),
// works out the fine scan when a slider is released, copies its values into
// the data-entry boxes (unsaved until SAVE) and resets them.
#include "AnimaForm.h"
#include "GearDesign.h"
#include "GearStudy.h"
#include "GuiSupport.h"
#include "ProgramFixture.h"
#include "KestrowDesktop.h"
#include "LiveWindow.h"
#include "MainForm.h"
#include "RecordingUi.h"
#include "ResultsForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <memory>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using test::Pump;
namespace kd = kestrow::design;

struct LiveFixture : test::ProgramFixture {
    // Design > "Live…", and the window it opened.
    LiveWindow* OpenLive()
    {
        Named<QAction>(*main, "Live1")->trigger();
        auto* w = static_cast<LiveWindow*>(main->findChild<QWidget*>("LiveWindow"));
        return w;
    }
};

TEST_F(LiveFixture, TheMenuOpensTheWindowForTheEngineOfTheForm)
{
    Pick("Pacific 20x28");
    Named<QLineEdit>(*forms->results, "EdLa_ang")->setText("12.5");
    LiveWindow* w = OpenLive();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ui.shown.empty());
    EXPECT_EQ(w->Angle(), 12.5) << "the results form's angle";
    EXPECT_EQ(w->windowTitle(), "LIVE DIMENSIONS");
    // A row for each designable dimension of the gear, by the form's label.
    for (const kestrow::live::LiveDimension& d : w->Model().Dimensions()) {
        ASSERT_NE(w->SliderOf(d.field), nullptr) << d.field;
        EXPECT_EQ(w->SliderOf(d.field)->value(), kestrow::live::SliderPositions / 2) << d.field;
        EXPECT_EQ(w->BoxOf(d.field)->text().toStdString(), kestrow::DimensionText(d.stored, '.'));
        EXPECT_TRUE(
            Named<QLabel>(*w, ("LbLive" + d.field).c_str())->text().startsWith(QString::fromStdString(d.label)));
    }
    EXPECT_TRUE(w->Frame().usable) << w->Frame().status;
    EXPECT_TRUE(w->Fine().ok) << w->Fine().text;
    EXPECT_FALSE(w->EventText("CoF").isEmpty());
}

// A slider moved: the box, the engine, the figures and the curves follow at
// once; the fine scan waits for the release.
TEST_F(LiveFixture, TheFiguresFollowTheSliderAndTheFineScanItsRelease)
{
    Pick("Pacific 20x28");
    LiveWindow* w = OpenLive();
    ASSERT_NE(w, nullptr);
    QSlider* rod = w->SliderOf("Radrod");
    ASSERT_NE(rod, nullptr);
    const double fineBefore = w->Fine().worst;
    const QString coBefore = w->EventText("CoF");
    const int frames = w->Frames();
    rod->setSliderDown(true); // a drag
    for (const int p : {520, 560, 600, 640})
        rod->setValue(p);
    EXPECT_EQ(w->Frames(), frames + 4) << "a frame a move";
    EXPECT_EQ(w->Fine().worst, fineBefore) << "not while the slider is held";
    const double radrod = w->Model().Engine().Radrod;
    EXPECT_NE(radrod, w->Model().Stored().Radrod);
    EXPECT_EQ(w->BoxOf("Radrod")->text().toStdString(), kestrow::DimensionText(radrod, '.'));
    EXPECT_NE(w->EventText("CoF"), coBefore);
    // The curves are the study's sweeps of the gear as set.
    const kestrow::study::GearSweeper sweeper(w->Model().Engine());
    for (std::size_t i = 0; i < w->Frame().cutoffs.size(); i += 5) {
        const auto& c = w->Frame().cutoffs[i];
        double back = 0;
        const auto p = sweeper.Sweep(c.angleDeg);
        if (c.hasBack && kestrow::study::CutoffOf(p, kestrow::study::CutoffEnd::Back, back)) {
            EXPECT_EQ(c.back, back) << c.angleDeg;
        }
    }
    rod->setSliderDown(false); // released
    EXPECT_NE(w->Fine().worst, fineBefore);
    EXPECT_TRUE(ui.shown.empty());
}

// "Copy to form" writes the values into the data-entry boxes: the engine is
// changed but not saved; "Reset" brings the stored values back, and copying
// them puts the boxes back as they were.
TEST_F(LiveFixture, CopyToFormAndReset)
{
    Pick("Pacific 20x28");
    const std::string stored = folder.Read("wal_data.dat");
    const QString rodBox = main->Dim(kestrow::DimensionBox::EdRadrod)->text();
    const QString armBox = main->Dim(kestrow::DimensionBox::EdLarm)->text();
    ASSERT_FALSE(main->Edited());
    LiveWindow* w = OpenLive();
    ASSERT_NE(w, nullptr);
    w->SliderOf("Radrod")->setValue(900);
    w->SliderOf("Larm")->setValue(150);
    const QString rodLive = w->BoxOf("Radrod")->text(), armLive = w->BoxOf("Larm")->text();
    ASSERT_NE(rodLive, rodBox);
    Named<QPushButton>(*w, "BtCopyToForm")->click();
    EXPECT_EQ(main->Dim(kestrow::DimensionBox::EdRadrod)->text(), rodLive);
    EXPECT_EQ(main->Dim(kestrow::DimensionBox::EdLarm)->text(), armLive);
    EXPECT_TRUE(main->Edited()) << "changed on the form";
    EXPECT_EQ(folder.Read("wal_data.dat"), stored) << "not saved";
    // What the form now hands to the results form is the window's gear.
    ASSERT_TRUE(main->ReadCompleteEngine());
    EXPECT_EQ(main->Current().Radrod, w->Model().Engine().Radrod);
    EXPECT_EQ(main->Current().Larm, w->Model().Engine().Larm);

    Named<QPushButton>(*w, "BtReset")->click();
    EXPECT_FALSE(w->Model().Moved());
    EXPECT_EQ(w->SliderOf("Radrod")->value(), kestrow::live::SliderPositions / 2);
    EXPECT_EQ(w->BoxOf("Radrod")->text(), rodBox);
    Named<QPushButton>(*w, "BtCopyToForm")->click();
    EXPECT_EQ(main->Dim(kestrow::DimensionBox::EdRadrod)->text(), rodBox);
    EXPECT_EQ(main->Dim(kestrow::DimensionBox::EdLarm)->text(), armBox);
    EXPECT_FALSE(main->Edited()) << "as picked again";
    EXPECT_TRUE(ui.shown.empty());
}

// The window is of the engine it was opened for: picking another closes it,
// so that its values never go into another engine's boxes.
TEST_F(LiveFixture, PickingAnotherEngineClosesTheWindow)
{
    Pick("Pacific 20x28");
    QPointer<QWidget> w = OpenLive();
    ASSERT_FALSE(w.isNull());
    Pick("Mogul 18x26 slide valves");
    Pump(20);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// A value typed in a box moves its slider, within the bounds.
TEST_F(LiveFixture, ATypedValueMovesTheSliderWithinItsBounds)
{
    Pick("4-6-0 19x28 suspension link");
    LiveWindow* w = OpenLive();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->SliderOf("Susp"), nullptr) << "a suspension-link gear varies its link";
    const kestrow::live::LiveDimension& d = w->Model().Dimensions().front();
    QLineEdit* box = w->BoxOf(d.field);
    box->setText(QString::number(d.stored * 10));
    emit box->editingFinished();
    EXPECT_EQ(w->SliderOf(d.field)->value(), kestrow::live::SliderPositions);
    EXPECT_LE(w->Model().Dimensions().front().value, d.upper);
}

} // namespace
