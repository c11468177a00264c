// The dimensions window (TDataForm, "DIMENSIONS") and the drawing of the
// gear diagram on its picture, in which each dimension of the data-entry form
// is a line: red while its box is being entered, in its normal colour
// otherwise.
#pragma once

#include "Controls.h"
#include "FormBase.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class DataForm;
}

namespace kestrow::gui {

class TDataForm : public QWidget {
public:
    // `group`: the program's forms, among which this one counts when the
    // user moves from one window to another.
    explicit TDataForm(FormGroup* group = nullptr, QWidget* parent = nullptr);
    ~TDataForm() override;

    // The diagram's picture (Img_Scantlings).
    plat::ImageBox& Picture();

    // Told when the user closes the window (its title bar's button), so that
    // "Show  Dimensions" follows.
    std::function<void()> Closed;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::DataForm> ui_;
    FormGroup* group_;
};

// The drawing routines of the diagram. The diagram is laid out on a grid of
// 335 units across and 300 down (y downwards); one pen belongs to the
// picture and keeps its colour, width and style from one routine to the next.
class TDimensionDiagram {
public:
    explicit TDimensionDiagram(plat::ImageBox& picture);

    // Row of the valve spindle on the grid: 100 inside admission, 70 outside
    // admission, 0 before any choice.
    int SpindleRow = 0;

    // Pixel of the grid point (a, b): trunc(W*(a/335)), trunc(H*(b/300)) in
    // double precision.
    QPoint Grid(double a, double b) const;

    void DrawDiagram();

    void DrawConrod(bool highlight);
    void DrawMcrank(bool highlight);
    void DrawRcrank(bool highlight);
    void DrawLarmSlot(bool highlight);
    void DrawLarmSusp(bool highlight);
    void DrawSusp(bool highlight);
    void DrawRadrod(bool highlight);
    void DrawSusploc(bool highlight);
    void DrawCombInside(bool highlight);
    void DrawCombOutside(bool highlight);
    void DrawCombTopInside(bool highlight);
    void DrawCombTopOutside(bool highlight);
    void DrawDlink(bool highlight);
    void DrawAlink(bool highlight);
    void DrawTtoT(bool highlight);
    void DrawLetoDa(bool highlight);
    void DrawBset(bool highlight);
    void DrawCrtoLt(bool highlight);
    void DrawCrtoLaSlot(bool highlight);
    void DrawCrtoLaSusp(bool highlight);
    void DrawCrtoLtv(bool highlight);
    void DrawCrtoLav(bool highlight);
    void DrawPrVs(bool highlight);

    // The choice of valve type: the combination lever and the valve spindle.
    void ValveTypeRedraw(bool insideAdmission);
    // The choice of radius-rod support: the lifting arm and suspension link.
    void RadiusRodRedraw(bool slotAndDie);
    // White fill from the centre, stopping only at black.
    void Clear();

private:
    void Segment(double a1, double b1, double a2, double b2);
    void Colour(bool highlight, const QColor& normal);

    plat::ImageBox& picture_;
    plat::Canvas& canvas_;
};

} // namespace kestrow::gui
