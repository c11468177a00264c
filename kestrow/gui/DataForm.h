// The dimensions window (TDataForm, "DIMENSIONS") and the drawing of the
// gear diagram on its picture, in which each dimension of the data-entry form
// is a line: red while its box is being entered, in its normal colour
// otherwise.
#pragma once

#include "Controls.h"
#include "DimensionFields.h"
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

// The drawing of the gear diagram. The diagram is laid out on a grid of 335
// units across and 300 down (y downwards); one pen belongs to the picture and
// keeps its colour, width and style from one drawing to the next. Which
// segments stand for which dimension box, in which colour and pen, is a table
// in DataForm.cpp.
class TDimensionDiagram {
public:
    explicit TDimensionDiagram(plat::ImageBox& picture);

    // Row of the valve spindle on the grid: 100 inside admission, 70 outside
    // admission, 0 before any choice.
    int SpindleRow = 0;

    // Pixel of the grid point (a, b): trunc(W*(a/335)), trunc(H*(b/300)) in
    // double precision.
    QPoint Grid(double a, double b) const;

    // Centre lines, rods, expansion link and the dimension lines of the
    // diagram in their normal colours.
    void DrawDiagram();

    // Whether the box has a line on the diagram (the laps and the port have
    // none).
    static bool HasLine(DimensionBox box);
    // The line of a dimension box: red while the box is highlighted, in its
    // normal colour otherwise. The lever and lifting-arm boxes stand for the
    // line of the gear chosen, as the radio groups' item indexes give it:
    // outside admission or inside (any other index), slot and die or
    // suspension link (any other index).
    void DrawDimension(DimensionBox box, bool highlight, int valveType, int radiusRod);

    // The choice of valve type: the combination lever and the valve spindle.
    void ValveTypeRedraw(bool insideAdmission);
    // The choice of radius-rod support: the lifting arm and suspension link.
    void RadiusRodRedraw(bool slotAndDie);
    // White fill from the centre, stopping only at black.
    void Clear();

private:
    struct Stroke;                 // one segment of a dimension line
    static const Stroke Strokes[]; // all of them, box by box

    void Draw(const Stroke& stroke, bool highlight);
    void Segment(double a1, double b1, double a2, double b2);

    plat::ImageBox& picture_;
    plat::Canvas& canvas_;
};

} // namespace kestrow::gui
