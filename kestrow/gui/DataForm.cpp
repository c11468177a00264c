#include "DataForm.h"

#include <QCloseEvent>

#include "ui_DataForm.h"

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

TDataForm::TDataForm(FormGroup* group, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(std::make_unique<Ui::DataForm>()),
      group_(group)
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

void TDimensionDiagram::Colour(bool highlight, const QColor& normal) { canvas_.pen.color = highlight ? clRed : normal; }

void TDimensionDiagram::DrawConrod(bool hl)
{
    Colour(hl, clGreen);
    Segment(64, 275, 285, 243);
}

void TDimensionDiagram::DrawMcrank(bool hl)
{
    Colour(hl, clGreen);
    Segment(45, 243, 64, 275);
}

void TDimensionDiagram::DrawRcrank(bool hl)
{
    Colour(hl, clGreen);
    Segment(45, 243, 50, 208);
}

void TDimensionDiagram::DrawLarmSlot(bool hl)
{
    Colour(hl, clGreen);
    Segment(82.5, 73, 107.5, 125);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawLarmSusp(bool hl)
{
    Colour(hl, clGreen);
    Segment(105, 73, 150, 85);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawSusp(bool hl)
{
    Colour(hl, clGreen);
    Segment(150, 85, 155, 115);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawRadrod(bool hl)
{
    Colour(hl, clGreen);
    Segment(131.5, 121, 272.5, 85);
}

void TDimensionDiagram::DrawSusploc(bool hl)
{
    Colour(hl, clGreen);
    Segment(155, 115, 272.5, 85);
}

void TDimensionDiagram::DrawCombInside(bool hl)
{
    Colour(hl, clGreen);
    Segment(272.5, 85, 297.5, 258);
}

void TDimensionDiagram::DrawCombOutside(bool hl)
{
    Colour(hl, clGreen);
    Segment(270, 70, 297.5, 258);
    if (hl)
        return;
    canvas_.pen.width = 2;
    Segment(272.5, 85, 297.5, 258);
}

void TDimensionDiagram::DrawCombTopInside(bool hl)
{
    Colour(hl, clGreen);
    Segment(272.5, 85, 275, 100);
}

void TDimensionDiagram::DrawCombTopOutside(bool hl)
{
    Colour(hl, clGreen);
    Segment(272.5, 85, 270, 70);
}

void TDimensionDiagram::DrawDlink(bool hl)
{
    Colour(hl, clGreen);
    Segment(272.5, 243, 272.5, 268);
}

void TDimensionDiagram::DrawAlink(bool hl)
{
    Colour(hl, clGreen);
    Segment(272.5, 268, 297.5, 258);
}

void TDimensionDiagram::DrawTtoT(bool hl)
{
    Colour(hl, clGreen);
    Segment(127.5, 100, 132.5, 160);
}

void TDimensionDiagram::DrawLetoDa(bool hl)
{
    Colour(hl, clGreen);
    Segment(285, 243, 272.5, 243);
}

void TDimensionDiagram::DrawBset(bool hl)
{
    canvas_.pen.width = 1;
    Colour(hl, clGreen);
    Segment(127.5, 100, 135, 190);
    canvas_.pen.style = plat::PenStyle::DashDot;
    Segment(127.5, 100, 140, 190);
    canvas_.pen.width = 2;
    DrawTtoT(false);
    canvas_.pen.style = plat::PenStyle::Solid;
}

void TDimensionDiagram::DrawCrtoLt(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(45, 195, 127.5, 195);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawCrtoLaSlot(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(45, 45, 82.5, 45);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawCrtoLaSusp(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(45, 45, 105, 45);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawCrtoLtv(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(162.5, 100, 162.5, 243);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawCrtoLav(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(30, 73, 30, 243);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawPrVs(bool hl)
{
    Colour(hl, clBlue);
    canvas_.pen.width = 1;
    Segment(305, SpindleRow, 305, 243);
    canvas_.pen.width = 2;
}

void TDimensionDiagram::DrawDiagram()
{
    // The centre lines take the colour of the last line drawn.
    canvas_.pen.width = 1;
    canvas_.pen.style = plat::PenStyle::DashDot;
    Segment(10, 243, 310, 243);
    Segment(45, 20, 45, 280);
    Segment(82.5, 40, 82.5, 120);
    Segment(105, 30, 105, 90);
    Segment(27.5, 73, 152.5, 73);
    Segment(127.5, 100, 260, 28);
    Segment(127.5, 20, 127.5, 200);
    Segment(107.5, 100, 172.5, 100);

    canvas_.pen.style = plat::PenStyle::Solid;
    canvas_.pen.color = clGreen;
    canvas_.pen.width = 2;
    Segment(96.5, 130, 272.5, 85);  // radius rod
    Segment(132.5, 160, 50, 208);   // eccentric rod

    // The expansion link.
    const QPoint b1 = Grid(122.5, -248), b2 = Grid(397.5, 303), r1 = Grid(107.5, 60), r2 = Grid(119, 160);
    canvas_.Arc(b1.x(), b1.y(), b2.x(), b2.y(), r1.x(), r1.y(), r2.x(), r2.y());

    DrawConrod(false);
    DrawMcrank(false);
    DrawRcrank(false);
    DrawRadrod(false);
    DrawDlink(false);
    DrawAlink(false);
    DrawTtoT(false);
    DrawLetoDa(false);
    DrawBset(false);
    DrawCrtoLt(false);
    DrawCrtoLaSlot(false);
    DrawCrtoLtv(false);
    DrawCrtoLav(false);
    DrawPrVs(false);
    picture_.Changed();
}

void TDimensionDiagram::ValveTypeRedraw(bool inside)
{
    canvas_.pen.width = 2;
    canvas_.pen.color = clWhite;
    Segment(270, 70, 297.5, 258);
    Segment(275, 100, 295, 100);
    Segment(270, 70, 295, 70);
    canvas_.pen.color = clGreen;
    if (inside) {
        Segment(275, 100, 295, 100);
        SpindleRow = 100;
        DrawCombInside(false);
    } else {
        Segment(270, 70, 295, 70);
        SpindleRow = 70;
        DrawCombOutside(false);
    }
}

void TDimensionDiagram::RadiusRodRedraw(bool slotAndDie)
{
    canvas_.pen.color = clWhite;
    Segment(82.5, 73, 107.5, 125);
    Segment(105, 73, 150, 85);
    Segment(150, 85, 155, 115);
    canvas_.pen.color = clGreen;
    if (slotAndDie) {
        DrawLarmSlot(false);
    } else {
        DrawLarmSusp(false);
        DrawSusp(false);
    }
}

void TDimensionDiagram::Clear()
{
    canvas_.brush.color = clWhite;
    canvas_.brush.style = plat::BrushStyle::Solid;
    canvas_.FloodFill(picture_.Image().width() / 2, picture_.Image().height() / 2, clBlack);
    picture_.Changed();
}

} // namespace kestrow::gui
