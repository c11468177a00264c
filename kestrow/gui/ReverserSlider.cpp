/*
 * Adds a strip with a slider to the bottom of the results form and re-solves the gear as the angle
 * moves. Slider changes and keys pressed in the angle box meet in MoveTo, which writes the angle
 * to the box, solves through the session and either shows the new oval or falls back to the last
 * good one. base_ holds the picture without the live oval and is restored before each live
 * drawing, so trial ovals do not pile up. The form must therefore call BeforeGo and AfterGo around
 * a "Go", and PictureBlanked after clearing. Setting the thumb from code is done with its signals
 * blocked, or it would start another move.
 */
#include "ReverserSlider.h"

#include "Controls.h"
#include "Fonts.h"
#include "ResultsSession.h"
#include "NumFmt.h"
#include "QtUserInterface.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace kestrow::gui {

namespace {

// The strip's controls, in the strip's pixels (the form's font).
constexpr int FrameX = 7, FrameWidth = 588;
// The row and the status text share the frame: the slider covers columns 150 to 509, with a
// 40-pixel label on each side, 4 pixels away.
constexpr int RowY = 6, RowHeight = 18;
constexpr int SliderX = 150, SliderWidth = 360;
constexpr int StatusX = 13, StatusY = 26, StatusWidth = 576, StatusHeight = 24;

const char* const HowToMove =
    "Drag the slider, or press Up/Down (0.5 deg) or Page Up/Page Down (5 deg) in the angle box: the gear follows "
    "at once. Go writes results.txt and valve.bin.";

// Whole tenths keep the steps exact; they become degrees only for display. 85 is shown as 8.5,
// with the locale's separator.
QString DegreesText(int tenths)
{
    return QString::fromStdString(plat::FormatGeneral(live::DegreesOf(tenths), 4, plat::LocaleDecimalSeparator()));
}

} // namespace

NotCurrentMark::NotCurrentMark(QWidget* picture) : QWidget(picture)
{
    setObjectName("NotCurrentMark");
    setGeometry(picture->rect());
    // Clicks pass through, so the picture's own menu still works while the mark is up.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void NotCurrentMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // White at an opacity of 150 out of 255 dims the picture but leaves the last good oval
    // readable beneath the words.
    p.fillRect(rect(), QColor(255, 255, 255, 150));
    p.setPen(plat::colors::clRed);
    p.setFont(plat::FormFont(11, true));
    p.drawText(rect().adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "NOT CURRENT");
}

LiveReverserBar::LiveReverserBar(QWidget& form, QLineEdit& angle, plat::ImageBox& picture, ResultsSession& session)
    : QWidget(&form), angle_(angle), picture_(picture), session_(session)
{
    setObjectName("LiveReverser");
    // Read before the form grows, because the old bottom edge is where the strip begins.
    const int designedHeight = form.height();
    form.setFixedSize(form.width(), designedHeight + StripHeight);
    setGeometry(0, designedHeight, form.width(), StripHeight);

    auto* frame = new QFrame(this);
    frame->setObjectName("BvLive");
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(FrameX, 0, FrameWidth, StripHeight - 2);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    caption_ = new QLabel("Live reverser (deg.)", this);
    caption_->setObjectName("LbLive");
    caption_->move(13, RowY + 3);
    caption_->adjustSize();

    low_ = new QLabel(this);
    low_->setObjectName("LbLiveLow");
    low_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    low_->setGeometry(SliderX - 44, RowY, 40, RowHeight);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("SlLive");
    slider_->setGeometry(SliderX, RowY, SliderWidth, RowHeight);
    slider_->setSingleStep(1); // its own arrow keys: a tenth
    slider_->setPageStep(live::PageStepTenths);
    slider_->setToolTip(
        "Lifting-arm angle relative to mid-gear, positive downwards, in tenths of a degree "
        "over the range in which the gear assembles");
    // Stays off until EngineShown has found a range in which the gear assembles.
    slider_->setEnabled(false);

    high_ = new QLabel(this);
    high_->setObjectName("LbLiveHigh");
    high_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    high_->setGeometry(SliderX + SliderWidth + 4, RowY, 40, RowHeight);

    status_ = new QLabel(this);
    status_->setObjectName("LbLiveStatus");
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setGeometry(StatusX, StatusY, StatusWidth, StatusHeight);

    // A child of the picture, not of the strip, so that it lies over the picture.
    mark_ = new NotCurrentMark(&picture_);

    connect(slider_, &QSlider::valueChanged, this, [this](int tenths) { MoveTo(tenths); });
    connect(&angle_, &QLineEdit::textChanged, this, [this] { AngleTyped(); });
    // The box keeps the keyboard focus, so Up, Down and the page keys are caught there on their
    // way to it.
    angle_.installEventFilter(this);
}

LiveReverserBar::~LiveReverserBar() = default;

void LiveReverserBar::SetStatus(const QString& text)
{
    status_->setText(text);
    status_->setToolTip(text);
}

void LiveReverserBar::ShowRange()
{
    // setRange and setValue may both change the value. Unblocked, the signal would call MoveTo,
    // fill in an angle and solve before the user has moved anything.
    const QSignalBlocker quiet(slider_);
    if (range_.assembles) {
        slider_->setRange(range_.low, range_.high);
        // Mid gear if the range includes it, otherwise the value Clamp gives for it: a range of 20
        // to 300 puts the thumb at 20.
        slider_->setValue(range_.Clamp(0));
        low_->setText(DegreesText(range_.low));
        high_->setText(DegreesText(range_.high));
    } else {
        slider_->setRange(0, 0);
        low_->clear();
        high_->clear();
    }
    slider_->setEnabled(range_.assembles);
}

void LiveReverserBar::EngineShown()
{
    // Clears the previous engine's range first, so that a failed Load leaves the strip switched
    // off.
    range_ = {};
    if (probe_.Load(session_.Engine()))
        range_ = probe_.FindRange();
    else
        range_.problem = "The mid gear cannot be built.";
    ShowRange();
    // Whatever the picture holds now counts as permanent and will be kept under the live ovals.
    base_ = picture_.GetCanvas().Save();
    liveDrawn_ = false;
    shownAngle_.clear();
    mark_->hide();
    SetStatus(range_.assembles ? QString(HowToMove)
                               : "The live reverser is off: " + QString::fromStdString(range_.problem));
}

void LiveReverserBar::BeforeGo()
{
    // Without this the trial oval would be saved with the new base in AfterGo and stay in the
    // picture.
    if (liveDrawn_)
        picture_.GetCanvas().Restore(base_);
    liveDrawn_ = false;
}

void LiveReverserBar::AfterGo(bool ran)
{
    // Done even when "Go" failed, since the picture may have been drawn on. The last shown angle
    // and the status text change only after a success.
    base_ = picture_.GetCanvas().Save();
    liveDrawn_ = false;
    mark_->hide();
    if (!ran)
        return;
    shownAngle_ = angle_.text();
    SetStatus("Go wrote results.txt and valve.bin at " + shownAngle_ + " deg.");
    AngleTyped(); // the slider at the angle of the files
}

void LiveReverserBar::PictureBlanked()
{
    base_ = picture_.GetCanvas().Save();
    liveDrawn_ = false;
    // With no angle remembered, a later move that fails clears the figures and does not return to
    // an angle from before the blanking.
    shownAngle_.clear();
    mark_->hide();
}

void LiveReverserBar::MoveTo(int tenths)
{
    if (!range_.assembles)
        return;
    const int limit = live::RangeLimitDeg * live::TenthsPerDegree;
    // The limit here is wider than the slider's own range on purpose: keys may step past the
    // range. With a range ending at 300, a step to 305 leaves the thumb at 300, writes 30.5 in the
    // box and lets the solver say why it fails.
    tenths = std::clamp(tenths, -limit, limit);
    if (slider_->value() != range_.Clamp(tenths)) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(range_.Clamp(tenths)); // the thumb stays at its end beyond the range
    }
    const char separator = plat::LocaleDecimalSeparator();
    const QString text = DegreesText(tenths);
    // Keeps AngleTyped from acting on text written here. The form's handler still runs inside
    // setText and passes the angle to the session, which LiveGo depends on.
    writingAngle_ = true;
    angle_.setText(text); // the form's own change handler: "Go" enabled
    writingAngle_ = false;

    // The gear is solved quietly at the angle the box's text reads as, on
    // the form's own gear, as "Go" solves it.
    const std::string typed = text.toStdString();
    // Removes the previous live oval before LiveGo draws the next one.
    if (liveDrawn_)
        picture_.GetCanvas().Restore(base_);
    liveDrawn_ = true;
    std::string why;
    try {
        session_.SetDecimalSeparator(separator);
        session_.LiveGo(); // what its boxes would say is in the gear's diagnostics
        // Failure has two forms: an exception, or diagnostics from a solve that returned normally.
        // Both end up in why, and an empty why means the angle was solved.
        why = live::FailureWords(session_.Gear().Diagnostics());
    } catch (const plat::Exception& e) {
        why = std::string("the gear cannot be solved: ") + e.what();
    }
    if (!why.empty()) {
        // shownAngle_ is not changed on this path, so the status can name both the angle that
        // failed and the one whose oval is still visible.
        ShowLastGood();
        mark_->setGeometry(picture_.rect());
        mark_->show();
        mark_->raise();
        SetStatus(QString::fromStdString(live::NotCurrentStatus(typed, why, shownAngle_.toStdString())));
        return;
    }
    ++moves_;
    picture_.Changed();
    mark_->hide();
    shownAngle_ = text;
    SetStatus(QString::fromStdString(live::ShownStatus(typed)));
    // Called last, when picture, angle and session agree, since the form refreshes its buttons and
    // the animation from them.
    if (Moved)
        Moved();
}

// After a move that failed: the picture, figures and tables of the last
// angle shown (solved again there, quietly), the box keeping the angle
// typed; with none, the picture as the last "Go" left it and no figures.
void LiveReverserBar::ShowLastGood()
{
    picture_.GetCanvas().Restore(base_);
    liveDrawn_ = false;
    const std::string failed = angle_.text().toStdString();
    if (shownAngle_.isEmpty()) {
        session_.ClearResults();
    } else {
        // The session is moved to the good angle for one solve and then given back the failed one,
        // while the box is not touched. If 12 was shown and 31.5 failed, the oval and figures are
        // those of 12, but a "Go" would still use 31.5.
        session_.AngleChanged(shownAngle_.toStdString());
        try {
            session_.SetDecimalSeparator(plat::LocaleDecimalSeparator());
            session_.LiveGo();
            liveDrawn_ = true;
        } catch (const plat::Exception&) {
            // Even the earlier angle could not be solved this time, so anything half drawn is
            // removed and only the "Go" ovals remain.
            picture_.GetCanvas().Restore(base_);
        }
        session_.AngleChanged(failed);
    }
    picture_.Changed();
}

// The box counts before the thumb, because an angle beyond the range is in the box while the thumb
// stops at its end. Text that is no number, or a value of 1000 or more either way, falls back to
// the thumb.
int LiveReverserBar::CurrentTenths() const
{
    try {
        const double v = plat::StrToFloat(angle_.text().toStdString(), plat::LocaleDecimalSeparator());
        if (std::isfinite(v) && std::fabs(v) < 1000)
            return live::TenthsOf(v);
    } catch (const plat::Exception&) {
    }
    return slider_->value();
}

void LiveReverserBar::Step(live::ReverserKey key)
{
    if (!range_.assembles)
        return;
    MoveTo(live::SteppedTenths(CurrentTenths(), key));
}

// An angle typed into the box: the slider's thumb goes there (the gear is
// solved by "Go", as before).
void LiveReverserBar::AngleTyped()
{
    // Skips text that MoveTo itself is writing, since MoveTo has already placed the thumb.
    if (writingAngle_ || !range_.assembles)
        return;
    try {
        const double v = plat::StrToFloat(angle_.text().toStdString(), plat::LocaleDecimalSeparator());
        if (!std::isfinite(v) || std::fabs(v) >= 1000)
            return;
        const QSignalBlocker quiet(slider_);
        // Half-typed text that does not parse leaves the thumb where it was. A value beyond the
        // range puts it at the nearer end without altering the box.
        slider_->setValue(range_.Clamp(live::TenthsOf(v)));
    } catch (const plat::Exception&) {
    }
}

bool LiveReverserBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &angle_ && event->type() == QEvent::KeyPress && range_.assembles && angle_.isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys on the numeric keypad carry KeypadModifier and are accepted. With Shift, Ctrl or
        // Alt the key goes on to the box and keeps its usual meaning there.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QWidget::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Up:
            Step(live::ReverserKey::Up);
            // Returning true ends the event here, so the line edit does not handle the same key as
            // well.
            return true;
        case Qt::Key_Down:
            Step(live::ReverserKey::Down);
            return true;
        case Qt::Key_PageUp:
            Step(live::ReverserKey::PageUp);
            return true;
        case Qt::Key_PageDown:
            Step(live::ReverserKey::PageDown);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrow::gui
