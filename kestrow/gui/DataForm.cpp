#include "DataForm.h"

#include <QCloseEvent>

#include "ui_DataForm.h"

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

TDataForm::TDataForm(FormGroup* group, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::DataForm>()), group_(group)
{
    ui_->setupUi(this);
    FinishDesignedForm(this);
    move(186, 105);
    plat::KeepOnScreen(*this);
}

TDataForm::~TDataForm() = default;

void TDataForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (Closed)
        Closed();
}

plat::ImageBox& TDataForm::Picture() { return *ui_->Img_Scantlings; }

void TDataForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (group_ && e->type() == QEvent::ActivationChange && isActiveWindow())
        group_->Activated(this);
}

namespace {

using B = DimensionBox;
using plat::PenStyle;

// The normal colour of a line.
enum class Ink {
    Construction, // green: a rod, crank, arm or lever
    Measured,     // blue: a distance between the gear's centres
};

// The gear a line is drawn for: the lever and lifting-arm boxes stand for
// other lines with the valve type and the radius-rod support chosen.
enum class Gear {
    Any,
    Inside,  // inside admission
    Outside, // outside admission
    Slot,    // slot and die
    Link,    // suspension link
};

// How a line shows while its box is highlighted.
enum class Entered {
    Red,    // in red
    Normal, // in its normal colour all the same
    Hidden, // not drawn
};

// In place of a grid row: the valve spindle's row (SpindleRow).
constexpr double Spindle = -1;

using enum Ink;
using enum Gear;
using enum Entered;

bool Fits(Gear gear, int valveType, int radiusRod)
{
    switch (gear) {
    case Any:
        return true;
    case Inside:
        return valveType != kestrow::OutsideAdmission;
    case Outside:
        return valveType == kestrow::OutsideAdmission;
    case Slot:
        return radiusRod == kestrow::SlotAndDie;
    case Link:
        return radiusRod != kestrow::SlotAndDie;
    }
    return false;
}

} // namespace

struct TDimensionDiagram::Stroke {
    DimensionBox box;
    Gear gear;
    Ink ink;
    double a1, b1, a2, b2; // from (a1, b1) to (a2, b2) on the grid
    // The pen's width set before and after the segment; 0 leaves it as it is.
    int widthBefore = 0;
    int widthAfter = 0;
    PenStyle style = PenStyle::Solid; // for this segment only
    Entered entered = Red;
};

// The dimension lines, segment by segment; the segments of a box are drawn
// in this order.
// clang-format off
constexpr TDimensionDiagram::Stroke TDimensionDiagram::Strokes[] = {
    // box         gear     ink           a1     b1       a2     b2    width before, after
    {B::EdConrod,  Any,     Construction, 64,    275,     285,   243},
    {B::EdMcrank,  Any,     Construction, 45,    243,     64,    275},
    {B::EdRcrank,  Any,     Construction, 45,    243,     50,    208},
    {B::EdRadrod,  Any,     Construction, 131.5, 121,     272.5, 85},
    {B::EdSusploc, Any,     Construction, 155,   115,     272.5, 85},
    {B::EdDlink,   Any,     Construction, 272.5, 243,     272.5, 268},
    {B::EdAlink,   Any,     Construction, 272.5, 268,     297.5, 258},
    {B::EdTtoT,    Any,     Construction, 127.5, 100,     132.5, 160},
    {B::EdLetoDa,  Any,     Construction, 285,   243,     272.5, 243},
    {B::EdLarm,    Slot,    Construction, 82.5,  73,      107.5, 125,   0, 2},
    {B::EdLarm,    Link,    Construction, 105,   73,      150,   85,    0, 2},
    {B::EdSusp,    Any,     Construction, 150,   85,      155,   115,   0, 2},
    {B::EdComb,    Inside,  Construction, 272.5, 85,      297.5, 258},
    {B::EdComb,    Outside, Construction, 270,   70,      297.5, 258},
    // Outside admission and not highlighted: the lever below the radius-rod
    // pin once more, 2 pixels wide.
    {B::EdComb,    Outside, Construction, 272.5, 85,      297.5, 258,   2, 0, PenStyle::Solid, Hidden},
    {B::EdCombTop, Inside,  Construction, 272.5, 85,      275,   100},
    {B::EdCombTop, Outside, Construction, 272.5, 85,      270,   70},
    // The backset: a solid and a dash-dot line from the trunnion, then the
    // trunnion to tail-pin line drawn over them, 2 pixels wide, dash-dot and
    // never red.
    {B::EdBset,    Any,     Construction, 127.5, 100,     135,   190,   1, 0},
    {B::EdBset,    Any,     Construction, 127.5, 100,     140,   190,   0, 0, PenStyle::DashDot},
    {B::EdBset,    Any,     Construction, 127.5, 100,     132.5, 160,   2, 0, PenStyle::DashDot, Normal},
    {B::EdCrtoLt,  Any,     Measured,     45,    195,     127.5, 195,   1, 2},
    {B::EdCrtoLa,  Slot,    Measured,     45,    45,      82.5,  45,    1, 2},
    {B::EdCrtoLa,  Link,    Measured,     45,    45,      105,   45,    1, 2},
    {B::EdCrtoLtv, Any,     Measured,     162.5, 100,     162.5, 243,   1, 2},
    {B::EdCrtoLav, Any,     Measured,     30,    73,      30,    243,   1, 2},
    {B::EdPrVs,    Any,     Measured,     305,   Spindle, 305,   243,   1, 2},
};
// clang-format on

TDimensionDiagram::TDimensionDiagram(plat::ImageBox& picture) : picture_(picture), canvas_(picture.GetCanvas())
{
    canvas_.pen = plat::Pen{}; // black, 1 pixel, solid
}

QPoint TDimensionDiagram::Grid(double a, double b) const
{
    const double w = picture_.Image().width(), h = picture_.Image().height();
    return {static_cast<int>(std::trunc(w * (a / 335.0))), static_cast<int>(std::trunc(h * (b / 300.0)))};
}

void TDimensionDiagram::Segment(double a1, double b1, double a2, double b2)
{
    const QPoint p = Grid(a1, b1), q = Grid(a2, b2);
    canvas_.MoveTo(p.x(), p.y());
    canvas_.LineTo(q.x(), q.y());
    picture_.Changed();
}

void TDimensionDiagram::Draw(const Stroke& s, bool highlight)
{
    if (highlight && s.entered == Hidden)
        return;
    canvas_.pen.color = highlight && s.entered == Red ? clRed : s.ink == Measured ? clBlue : clGreen;
    if (s.widthBefore != 0)
        canvas_.pen.width = s.widthBefore;
    canvas_.pen.style = s.style;
    Segment(s.a1, s.b1 == Spindle ? SpindleRow : s.b1, s.a2, s.b2);
    canvas_.pen.style = PenStyle::Solid;
    if (s.widthAfter != 0)
        canvas_.pen.width = s.widthAfter;
}

bool TDimensionDiagram::HasLine(DimensionBox box)
{
    for (const Stroke& s : Strokes)
        if (s.box == box)
            return true;
    return false;
}

void TDimensionDiagram::DrawDimension(DimensionBox box, bool highlight, int valveType, int radiusRod)
{
    for (const Stroke& s : Strokes)
        if (s.box == box && Fits(s.gear, valveType, radiusRod))
            Draw(s, highlight);
}

void TDimensionDiagram::DrawDiagram()
{
    // The centre lines, dash-dot, take the colour of the last line drawn.
    struct Line {
        double a1, b1, a2, b2;
    };
    constexpr Line centreLines[] = {
        {10, 243, 310, 243},   {45, 20, 45, 280},     {82.5, 40, 82.5, 120},   {105, 30, 105, 90},
        {27.5, 73, 152.5, 73}, {127.5, 100, 260, 28}, {127.5, 20, 127.5, 200}, {107.5, 100, 172.5, 100},
    };
    canvas_.pen.width = 1;
    canvas_.pen.style = PenStyle::DashDot;
    for (const Line& l : centreLines)
        Segment(l.a1, l.b1, l.a2, l.b2);

    canvas_.pen.style = PenStyle::Solid;
    canvas_.pen.color = clGreen;
    canvas_.pen.width = 2;
    Segment(96.5, 130, 272.5, 85); // radius rod
    Segment(132.5, 160, 50, 208);  // eccentric rod

    // The expansion link.
    const QPoint b1 = Grid(122.5, -248), b2 = Grid(397.5, 303), r1 = Grid(107.5, 60), r2 = Grid(119, 160);
    canvas_.Arc(b1.x(), b1.y(), b2.x(), b2.y(), r1.x(), r1.y(), r2.x(), r2.y());

    // The dimension lines but those of the lifting arm, suspension link and
    // combination lever, which come with the choices; the crank to lifting
    // arm as for slot and die.
    for (const B box : {B::EdConrod, B::EdMcrank, B::EdRcrank, B::EdRadrod, B::EdDlink, B::EdAlink, B::EdTtoT,
                        B::EdLetoDa, B::EdBset, B::EdCrtoLt, B::EdCrtoLa, B::EdCrtoLtv, B::EdCrtoLav, B::EdPrVs})
        DrawDimension(box, false, kestrow::NoValveType, kestrow::SlotAndDie);
    picture_.Changed();
}

void TDimensionDiagram::ValveTypeRedraw(bool inside)
{
    // White over the outside lever and either spindle, then the spindle
    // and lever chosen.
    canvas_.pen.width = 2;
    canvas_.pen.color = clWhite;
    Segment(270, 70, 297.5, 258);
    Segment(275, 100, 295, 100);
    Segment(270, 70, 295, 70);
    canvas_.pen.color = clGreen;
    SpindleRow = inside ? 100 : 70;
    Segment(inside ? 275 : 270, SpindleRow, 295, SpindleRow);
    DrawDimension(B::EdComb, false, inside ? kestrow::InsideAdmission : kestrow::OutsideAdmission,
                  kestrow::NoRadiusRod);
}

void TDimensionDiagram::RadiusRodRedraw(bool slotAndDie)
{
    // White over either lifting arm and the suspension link, in the pen's
    // width, then those of the support chosen.
    canvas_.pen.color = clWhite;
    Segment(82.5, 73, 107.5, 125);
    Segment(105, 73, 150, 85);
    Segment(150, 85, 155, 115);
    const int support = slotAndDie ? kestrow::SlotAndDie : kestrow::SuspensionLink;
    DrawDimension(B::EdLarm, false, kestrow::NoValveType, support);
    if (!slotAndDie)
        DrawDimension(B::EdSusp, false, kestrow::NoValveType, support);
}

void TDimensionDiagram::Clear()
{
    canvas_.brush.color = clWhite;
    canvas_.brush.style = plat::BrushStyle::Solid;
    canvas_.FloodFill(picture_.Image().width() / 2, picture_.Image().height() / 2, clBlack);
    picture_.Changed();
}

} // namespace kestrow::gui
