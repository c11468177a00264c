// The results form (TResultForm, "RESULTS"): the lifting-arm angle, "Go",
// the valve events and the other figures of the sweep, and the oval diagram,
// which accumulates every "Go" until "CLEAR  FORM".
//
// The animation's marker runs round the diagram on a transparent layer above
// the picture: it never changes the picture's pixels, so the grid, the lines
// and the ovals under it stay whole on the screen, in "PRINT FORM" and in
// "Save picture…", which show the diagram without the marker.
#pragma once

#include "FormBase.h"
#include "Figure.h"
#include "ResultsSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Ui {
class ResultForm;
}

namespace kestrow::gui {

class TAnimaForm;
class ScheduleWindow;
class LiveReverserBar;

// A red disc drawn over a picture control, in the picture's pixels, without
// touching the picture: a transparent child as large as the picture that
// paints only the disc. Mouse events go through to the picture.
class OvalMarker : public QWidget {
public:
    explicit OvalMarker(QWidget* picture);

    // The disc from (x - r, y - r) to (x + r, y + r) around `centre`, as an
    // ellipse of the picture's canvas would be drawn there.
    void ShowAt(QPoint centre, int radius);
    void Remove();
    bool Shown() const { return shown_; }
    QPoint Centre() const { return centre_; }
    int Radius() const { return radius_; }
    // While held back (a print of the form) the disc is not painted; it
    // keeps following ShowAt and comes back when released.
    void HoldBack(bool held);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect Area() const;

    bool shown_ = false;
    bool heldBack_ = false;
    QPoint centre_;
    int radius_ = 0;
};

// The oval diagram on a picture of any size, world (0..1) to pixels as
// trunc(x*W), trunc((1-y)*H): the blue border, the green tenths, the zero,
// lap and port lines, then the red curve through the points of the steps
// 0..179 that `point` gives. Drawn over what the picture holds.
using OvalPointOf = std::function<QPointF(int step)>;
void DrawOvalDiagram(plat::Canvas& canvas, const OvalLevels& lines, const OvalPointOf& point);
void DrawOvalCurve(plat::Canvas& canvas, const OvalPointOf& point);
// The picture of the oval diagram that is saved and printed: the diagram
// `plot` shows, with the piston position and the valve travel in inches on
// numbered scales, the engine and the lifting-arm angles of the ovals
// (`angles`, as the form wrote them) in its title, and a key of its lines.
plat::Figure OvalFigure(const ResultsSession& session, const QString& engine, const QStringList& angles,
                        const plat::Canvas& plot);
// The name "Save picture…" proposes: "Oval Pacific 4-6-2 8 deg" (without
// extension; characters a file name cannot hold left out).
QString OvalFileName(const QString& engine, const QStringList& angles);
// The oval diagram of the session's last "Go" on a fresh picture of the
// form's size (OvalFigure), written as PNG or SVG by the name; false with
// `problem` set.
bool SaveOvalPictureFile(const ResultsSession& session, const std::string& path, std::string& problem);

class TResultForm : public QWidget, private IResultsFormView {
public:
    TResultForm(FormContext context, QWidget* parent = nullptr);
    ~TResultForm() override;

    // The engine name is the text of the data-entry form's EdName.
    void SetEngineName(std::function<QString()> engineName) { engineName_ = std::move(engineName); }
    // The animation form, closed when this form becomes active.
    void SetAnimaForm(TAnimaForm* anima) { anima_ = anima; }

    // ---- handlers ----------------------------------------------------------
    void FormShow();
    void FormActivate();
    void EdLa_angChange();
    void BtGoClick();
    void ShowReliability(const std::vector<std::string>& warnings);
    void BtAnimaClick();
    void BtClearClick();
    void BtCloseClick();
    void BtPrintClick();
    // "Schedule": the reverser schedule of the engine shown, whose "Use this
    // angle" types the angle found into EdLa_ang.
    void BtScheduleClick();
    ScheduleWindow* Schedule() const { return schedule_; }

    // ---- used by the other forms ------------------------------------------
    // "GET    RESULTS" of the data-entry form: the form enabled, its die
    // deflection, eccentric rod and angle emptied, the engine loaded, the
    // form shown and "Go" disabled.
    void ShowEngine(const shed::KestrowEngine& engine);
    // Another engine picked: cleared, closed, disabled, "Animate" disabled.
    void EnginePicked();
    void ClearResults();
    // Oval diagram mapping of the picture: trunc(x*W), trunc((1-y)*H).
    int OvalX(double x) const;
    int OvalY(double y) const;
    plat::ImageBox& OvalPicture();
    // The animation's marker at the point of a step (0..179) of the last
    // "Go", radius `radius` pixels; it is removed by "CLEAR  FORM", by the
    // next "Go" and when the engine is shown again or another is picked.
    void ShowMarker(int step, int radius);
    const OvalMarker& Marker() const { return *marker_; }
    // "Save picture…" of the oval picture's menu: the picture as it stands,
    // PNG or SVG by the extension. "Save data…": the curve of the last "Go"
    // as CSV. False with `problem` set when nothing is written.
    bool SaveOvalPicture(const QString& path, QString& problem) const;
    bool SaveOvalData(const QString& path, QString& problem) const;
    // What "Save picture…" writes, and the file name it proposes.
    plat::Figure OvalPictureFigure() const;
    QString SuggestedOvalName() const;
    // The lifting-arm angles of the ovals the picture holds (since "CLEAR
    // FORM"), oldest first.
    const QStringList& OvalAngles() const { return angles_; }
    // The results session behind the form: the sweep of the last "Go" or
    // live move, its figures and the solved gear the animation draws.
    const ResultsSession& Session() const { return session_; }
    // The live reverser in the strip below the form's controls.
    LiveReverserBar& Live() const { return *live_; }

    // A label by its control name (nullptr: none).
    QLabel* LabelNamed(const std::string& name) const;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void LabelChanged(ResultLabel label, const std::string& text) override;
    void DrawOval(const ResultsSession&) override;

    std::unique_ptr<Ui::ResultForm> ui_;
    OvalMarker* marker_;
    ScheduleWindow* schedule_ = nullptr;
    LiveReverserBar* live_ = nullptr;
    void LiveMoved();
    QStringList PictureAngles() const;
    shed::KestrowEngine shownEngine_{};
    std::function<QString()> engineName_; // of the data-entry form
    TAnimaForm* anima_ = nullptr;
    QString nameShown_;  // the whole name LbName shows
    QStringList angles_; // of the ovals drawn since the picture was blanked
    void SyncButtons();
    void BlankPicture();
    void InitOvalFrame();
    void DrawOvalDiagram();
    QPointF OvalPoint(int step) const;
    void ShowCaptions();

    FormContext context_;
    ResultsSession session_;
    std::map<std::string, QLabel*> labels_;
    int w_ = 0, h_ = 0; // the picture's size, taken by InitOvalFrame
};

} // namespace kestrow::gui
