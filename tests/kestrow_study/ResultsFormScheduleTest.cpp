// The Schedule window opened from the results form, and its angle used there.
#include "GearStudy.h"
#include "../ScratchFolder.h"
#include "KestrowSampleEngines.h"
#include "NamedControl.h"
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
using steam::test::Named;

// Walks one angle through both windows: a sample engine is shown in the form, its schedule window
// is opened, a cut-off of 30 is looked up there and the angle found is sent back. The form then
// calculates with that angle, so the cut-offs it prints check the finder by a second route. The
// steps build on one another, so those that later ones depend on use ASSERT and stop the test.
TEST(ResultsFormScheduleTest, ScheduleButtonOpensTheWindowAndUseThisAngleFillsTheAngleBox)
{
    const ScratchFolder folder;
    const WorkingDirectory here(folder.Path()); // "Go" writes its files in the working folder

    plat::RecordingUi ui;
    FormGroup group;
    {
        // The inner block ends the form's life before that of the group and ui it was given.
        TResultForm form{FormContext{ui, group}};
        const shed::KestrowEngine pacific = kestrow::SampleEngines().at(0).record;
        form.ShowEngine(pacific);
        ASSERT_TRUE(Named<QPushButton>(form, "BtSchedule")->isVisible());
        Named<QPushButton>(form, "BtSchedule")->click();
        ScheduleWindow* w = form.Schedule();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_GT(Named<QTableWidget>(*w, "Table")->rowCount(), 100);

        Named<QLineEdit>(*w, "EdCutoff")->setText("30");
        Named<QPushButton>(*w, "BtFind")->click();
        ASSERT_TRUE(Named<QPushButton>(*w, "BtUse")->isEnabled()) << Named<QLabel>(*w, "LbFound")->text().toStdString();
        Named<QPushButton>(*w, "BtUse")->click();
        const std::string angle = Named<QLineEdit>(form, "EdLa_ang")->text().toStdString();
        EXPECT_EQ(angle, w->Session()->AngleForResultsForm());
        // To 0.0001 deg at most, whole in the box.
        ASSERT_NE(angle.find('.'), std::string::npos);
        // For "12.3456" this is 7 - 2 - 1 = 4 decimals.
        EXPECT_LE(angle.size() - angle.find('.') - 1, 4u) << angle;
        const QLineEdit* box = Named<QLineEdit>(form, "EdLa_ang");
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 6, box->width()) << angle;
        Named<QPushButton>(form, "BtGo")->click();
        ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
        const double front = form.LabelNamed("LbCoF")->text().toDouble();
        const double back = form.LabelNamed("LbCoB")->text().toDouble();
        // Front 29 and back 31 would pass, their mean being 30.
        EXPECT_NEAR((front + back) / 2, 30, 0.01); // the labels show 4 digits

        // The window pointer is read again after this call, so the window must be hidden here, not
        // destroyed.
        form.EnginePicked(); // another engine: the schedule goes too
        EXPECT_FALSE(w->isVisible());
    }
}

} // namespace
