// The live reverser of the results form: a slider over the lifting-arm
// angles at which the gear assembles, in tenths of a degree, in a strip
// below the form's own controls, with a status line. Up and Down in the
// angle box move the angle by 0.5 deg, Page Up and Page Down by 5 deg, as
// the slider would (and on past its ends, to +-90 deg). Each move writes the angle into the angle box and
// re-solves the gear there as "Go" does, without writing results.txt or
// valve.bin: the figures, the oval and the animation follow.
//
// The oval picture keeps the ovals of every "Go" since "CLEAR  FORM"; the
// live oval is drawn over them, and each move first puts the picture back as
// the last "Go" (or clear) left it, so the picture after a move to an angle
// is, pixel for pixel, the one "Go" draws there. "Go" puts it back the same
// way before it draws.
//
// The range is found on gears of the strip's own. A move solves the form's
// gear with its boxes held back: at an angle where the gear does not
// assemble or settle (or a fault is met) the status line says why in plain
// words, the last good picture and figures stay (solved again), and the
// picture is marked as not current. No box interrupts a drag.
#pragma once

#include "Canvas.h"
#include "LiveReverser.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QWidget>

#include <functional>
#include <memory>

namespace plat {
class ImageBox;
}

namespace kestrow {
class ResultsSession;
}

namespace kestrow::gui {

// Laid over the oval picture while it is not current: a pale wash and the
// words "NOT CURRENT"; the picture's pixels stay as they are ("Save
// picture…" writes them unmarked; "PRINT FORM" prints the form as it is
// seen, mark and all).
class NotCurrentMark : public QWidget {
public:
    explicit NotCurrentMark(QWidget* picture);

protected:
    void paintEvent(QPaintEvent*) override;
};

class LiveReverserBar : public QWidget {
public:
    // The strip's height below the form's designed area.
    static constexpr int StripHeight = 52;

    // `form`: the results form, which the strip is placed in (at its
    // bottom, the form made taller by StripHeight); `angle`: its angle box;
    // `picture`: its oval picture; `link`: its gear.
    LiveReverserBar(QWidget& form, QLineEdit& angle, plat::ImageBox& picture, ResultsSession& session);
    ~LiveReverserBar() override;

    // Told after every live move that re-solved the gear.
    std::function<void()> Moved;

    // ---- what the results form tells the strip -----------------------------
    // The engine loaded by "GET    RESULTS": the range is found, the slider
    // set over it at mid gear (without a move), the picture taken as it is.
    void EngineShown();
    // Before "Go" draws: the picture as the last "Go" or clear left it.
    void BeforeGo();
    // After "Go" (whether or not it ran to its end): the picture as it now
    // is becomes the one live moves draw on.
    void AfterGo(bool ran);
    // The picture was blanked ("CLEAR  FORM", another engine picked).
    void PictureBlanked();

    // ---- moves -------------------------------------------------------------
    // The slider moved to `tenths` of a degree (the slider's own signal).
    void MoveTo(int tenths);
    // A key in the angle box: the angle moves by its step within the range.
    void Step(live::ReverserKey key);

    // ---- state, for the program's tests ------------------------------------
    QSlider& Slider() const { return *slider_; }
    QLabel& Status() const { return *status_; }
    const live::ReverserRange& Range() const { return range_; }
    bool PictureCurrent() const { return !mark_->isVisible(); }
    int LiveMoves() const { return moves_; }
    // The angle of the live oval the picture shows over the last "Go"'s
    // (as the box wrote it); empty when it shows none.
    QString LiveAngle() const { return liveDrawn_ && PictureCurrent() ? shownAngle_ : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRange();
    void AngleTyped();
    void SetStatus(const QString& text);
    void ShowLastGood();
    int CurrentTenths() const; // of the box when it holds a number, else the slider's

    QLineEdit& angle_;
    plat::ImageBox& picture_;
    ResultsSession& session_;
    live::ReverserProbe probe_;
    live::ReverserRange range_;
    plat::Canvas::State base_;  // the picture as the last "Go" or clear left it
    bool liveDrawn_ = false;    // the picture shows a live oval over base_
    bool writingAngle_ = false; // the strip is writing the angle box
    QString shownAngle_;        // the angle of the figures and picture shown
    int moves_ = 0;

    QSlider* slider_;
    QLabel* caption_;
    QLabel* low_;
    QLabel* high_;
    QLabel* status_;
    NotCurrentMark* mark_;
};

} // namespace kestrow::gui
