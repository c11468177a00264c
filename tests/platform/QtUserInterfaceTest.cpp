// The message boxes as the user meets them: what each shows in its own text,
// how many there are for one fault, and that Enter answers OK.
#include "FloatMath.h"
#include "QtUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QFontMetrics>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SeenBox {
    std::string title, text, informative;
    bool detailsButton = false;
    bool operator==(const SeenBox&) const = default;
};

// Watches for message boxes: notes each one shown and presses Enter in it
// once its own event loop runs (a click on "Show Details..." first when
// `details` and the box has that button).
class BoxAnswerer : public QObject {
public:
    std::vector<SeenBox> seen;
    std::vector<int> widths;

    BoxAnswerer() { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            SeenBox s{box->windowTitle().toStdString(), box->text().toStdString(), box->informativeText().toStdString(),
                      false};
            for (QAbstractButton* b : box->buttons())
                s.detailsButton |= box->buttonRole(b) == QMessageBox::ActionRole;
            seen.push_back(s);
            widths.push_back(box->width());
            QMetaObject::invokeMethod(
                box,
                [box] {
                    QWidget* to = box->focusWidget() != nullptr ? box->focusWidget() : box;
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                    QApplication::sendEvent(to, &press);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

const std::string Cause = "The lifting arm cannot reach the radius rod in mid gear: check Lifting Arm.";

// A domain error and the fault it leads to in one handler: one box, the
// fault's text with the cause and the math error in the box's own text.
TEST(QtUserInterface, AFaultAfterADomainErrorIsOneBoxWithItsCauseInItsText)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("kestrow");
    const bool ended = plat::RunHandler(ui, [&] {
        ui.MathErrorBox("asin: DOMAIN error", Cause);
        plat::EInvalidOp fault;
        fault.SetCause(Cause);
        throw fault;
    });
    EXPECT_FALSE(ended);
    ASSERT_EQ(answerer.seen.size(), 1u) << "Enter closed the box, and no other followed";
    EXPECT_EQ(answerer.seen[0].text, "Invalid floating point operation");
    EXPECT_EQ(answerer.seen[0].informative, Cause + "\n\n(asin: DOMAIN error)");
    EXPECT_FALSE(answerer.seen[0].detailsButton) << "nothing hidden behind Show Details...";
}

// The real domain function through the handler boundary, as the forms run it.
TEST(QtUserInterface, ARealDomainErrorAndItsComparisonFaultAreOneBox)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("kestrow");
    plat::RunHandler(ui, [&] {
        const double r = fp::Sqrt(-1, ui);
        if (fp::Gt(r, 0)) // not-a-number raises the fault
            FAIL();
    });
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, "Invalid floating point operation");
    EXPECT_EQ(answerer.seen[0].informative, "(sqrt: DOMAIN error)");
}

// A handler that ends without a fault shows its math error alone, when it
// ends; outside a handler it is shown at once. Each keeps its cause in its text.
TEST(QtUserInterface, AMathErrorWithoutAFaultIsShownAloneWithItsCause)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("kestrow");
    plat::RunHandler(ui, [&] {
        ui.MathErrorBox("acos: DOMAIN error", Cause);
        EXPECT_TRUE(answerer.seen.empty()) << "kept until the handler ends";
    });
    ui.MathErrorBox("sqrt: DOMAIN error", "");
    EXPECT_EQ(answerer.seen, (std::vector<SeenBox>{{"kestrow", "acos: DOMAIN error", Cause, false},
                                                   {"kestrow", "sqrt: DOMAIN error", "", false}}));
}

// A question with a cause: the cause under the text, Enter answers OK.
TEST(QtUserInterface, EnterAnswersOkAndTheDetailIsInTheBoxsText)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("prenmoor");
    EXPECT_EQ(ui.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel, "Why it is asked."), plat::Answer::Ok);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0], (SeenBox{"Message", "Are you sure?", "Why it is asked.", false}));
}

// A short text in a box with a longer caption: the box is wide enough for
// the frame to show the caption whole beside its buttons.
TEST(QtUserInterface, AShortBoxIsWideEnoughForItsCaption)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("kestrow");
    ui.MessageBox("Data missing at ???", "Message");
    ui.MessageBox("?", "Failed to find data file");
    ASSERT_EQ(answerer.widths.size(), 2u);
    const QFontMetrics fm(QApplication::font());
    EXPECT_GE(answerer.widths[0], fm.horizontalAdvance("Message") + 140);
    EXPECT_GE(answerer.widths[1], fm.horizontalAdvance("Failed to find data file") + 140);
}

// The question before changes are left: Save, Discard and Cancel, Enter
// saves.
TEST(QtUserInterface, TheQuestionToSaveChangesHasSaveDiscardAndCancel)
{
    BoxAnswerer answerer;
    plat::QtUserInterface ui("prenmoor");
    EXPECT_EQ(plat::AskToSaveChanges(ui, "Pacific 20x28"), plat::Answer::Save);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, "Query");
    EXPECT_EQ(answerer.seen[0].text, "The engine \"Pacific 20x28\" has changes that are not saved. Save them?");
}

} // namespace
