// The animation form (TAnimaForm, "ANIMATION"): the solved gear of the last
// "Go" moving through the revolution, frame after frame, while a red marker
// runs round the oval diagram of the results form (on its own layer over the
// picture, which the animation never draws on). When the loop stops the
// marker stays at the step the gear stopped at.
//
// Each step is drawn in black, held for 20 ms and erased by drawing it again
// in the background colour just before the next step is drawn. The frames
// are drawn on a picture that the window shows; a timer of the window paces
// them, and between two frames the program's other events are served. The
// loop stops when the stop flag is raised (the toggle, the data-entry form),
// when the window is closed and when the program ends.
#pragma once

#include "FormBase.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class AnimaForm;
}

namespace kestrow::gui {

class TResultForm;

class TAnimaForm : public QWidget {
public:
    TAnimaForm(FormContext context, TResultForm& results, QWidget* parent = nullptr);
    ~TAnimaForm() override;

    // The engine name is the text of the data-entry form's EdName.
    void SetEngineName(std::function<QString()> engineName) { engineName_ = std::move(engineName); }

    // ---- handlers ----------------------------------------------------------
    void FormShow();
    void BtTogClick();
    void BtCloseClick();
    void BtPrintClick();

    // The stop request of the data-entry form.
    void Stop() { stop_ = 1; }
    // The results form's gear was re-solved at another angle (a live move)
    // while the loop may be running: the frame on the picture, of the gear
    // before, is wiped and the held step drawn anew, so that the loop goes
    // on at the new angle.
    void GearMoved();

    // ---- state, for the program and its tests ------------------------------
    bool Running() const { return running_; }
    bool ToggleOn() const { return toggle_; }
    int StepShown() const { return step_; }
    int FramesDrawn() const { return frames_; }
    plat::ImageBox& Picture() { return *picture_; }
    const plat::ImageBox& Picture() const { return *picture_; }
    // World to pixel: trunc(x*W), trunc((1-y)*H).
    int AnimaX(double x) const;
    int AnimaY(double y) const;
    // Draws the gear at `step` in black on a clean picture (a still).
    void DrawStill(int step);
    // Pixel of gear point `point` of step `step`.
    QPoint GearPixel(int step, int point) const;

    // Pause between a frame and the next (20 ms).
    int PauseMs = 20;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Animate();
    void Pass(bool draw); // the frame of the held step
    void AfterPause();    // the next frame, or the end
    // The frame of the held step, in its named parts, in the pen's colour.
    void DrawFrame();
    void DrawPistonAxis();
    void DrawCrankAndRods();
    void DrawEccentricRodAndLink();
    void DrawRadiusRodAndLever(bool suspension);
    void DrawWeighshaftAndArm(bool suspension);
    void DrawLinkSlot();
    void DrawPistonValve();
    void DrawSlideValve();
    void DrawPorts(double back, double front);
    // The valve's centre and the steam lap, in the picture's width.
    double ValveCentreX() const;
    double LapWidth() const;
    void ValveRect(double x1, double y1, double x2, double y2);
    void MoveMarker(); // the results form's marker to the step drawn
    void Circle(int point, int radius = 3);
    QPoint World(double x, double y) const;
    QPoint Offset(int point, double dx, double dy) const;
    QPoint Pin(int point) const; // the pixel of a gear point of the held step
    void MoveTo(const QPoint& p);
    void LineTo(const QPoint& p);

    std::unique_ptr<Ui::AnimaForm> ui_;
    FormContext context_;
    TResultForm& results_;
    std::function<QString()> engineName_;
    plat::ImageBox* picture_;
    QTimer timer_;
    int w_ = 0, h_ = 0;
    double sx_ = 1, sy_ = 1;
    int step_ = 0;
    unsigned char stop_ = 1;
    bool toggle_ = false;
    bool running_ = false;
    int frames_ = 0;
    int markerRadius_ = 3;
};

} // namespace kestrow::gui
