// The Schedule window opened from the results form, and its angle used there.
#include "GearStudy.h"
#include "../ScratchFolder.h"
#include "KestrowSampleEngines.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "ScheduleWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace kestrow::gui;

TEST(ResultsFormScheduleTest, ScheduleButtonOpensTheWindowAndUseThisAngleFillsTheAngleBox)
{
    const ScratchFolder folder;
    const WorkingDirectory here(folder.Path()); // "Go" writes its files in the working folder

    plat::RecordingUi ui;
    FormGroup group;
    {
        TResultForm form{FormContext{ui, group}};
        const shed::KestrowEngine pacific = kestrow::SampleEngines().at(0).record;
        form.ShowEngine(pacific);
        ASSERT_TRUE(form.BtSchedule->isVisible());
        form.BtSchedule->click();
        ScheduleWindow* w = form.Schedule();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_GT(w->Table()->rowCount(), 100);

        w->CutoffBox()->setText("30");
        w->FindButton()->click();
        ASSERT_TRUE(w->UseButton()->isEnabled()) << w->FoundLabel()->text().toStdString();
        w->UseButton()->click();
        const std::string angle = form.EdLa_ang->text().toStdString();
        EXPECT_EQ(angle, w->Session()->AngleForResultsForm());
        form.BtGo->click();
        ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
        const double front = form.LabelNamed("LbCoF")->text().toDouble();
        const double back = form.LabelNamed("LbCoB")->text().toDouble();
        EXPECT_NEAR((front + back) / 2, 30, 0.01); // the labels show 4 digits

        form.EnginePicked(); // another engine: the schedule goes too
        EXPECT_FALSE(w->isVisible());
    }
}

} // namespace
