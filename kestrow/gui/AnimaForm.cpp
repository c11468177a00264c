#include "AnimaForm.h"

#include "ResultsForm.h"

#include <QHideEvent>
#include <QShowEvent>

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

TAnimaForm::TAnimaForm(FormContext context, TResultForm& results, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      context_(context), results_(results)
{
    setObjectName("AnimaForm");
    setWindowTitle("ANIMATION");
    SetFace(this, cl3DLight, 10);
    move(222, 277);
    setFixedSize(706, 403);
    plat::KeepOnScreen(*this);

    picture_ = new plat::ImageBox(706, 403, cl3DLight, this);
    picture_->setObjectName("AnimaPicture");
    plat::Place(picture_, 0, 0, 706, 403);

    BtTog = new QPushButton("Animate", this);
    BtTog->setObjectName("BtTog");
    plat::Place(BtTog, 16, 8, 75, 25);
    plat::MakeLabel(this, "( Toggle )", 96, 16, font());
    plat::MakeLabel(this, "ENGINE: ", 18, 336, plat::FormFont(11, true));
    LbName = plat::MakeLabel(this, "", 85, 336, plat::FormFont(11, true), clRed);
    LbName->setObjectName("LbName");
    BtPrint = new QPushButton("PRINT FORM", this);
    BtPrint->setObjectName("BtPrint");
    plat::Place(BtPrint, 403, 328, 85, 20);
    BtClose = new QPushButton("Close", this);
    BtClose->setObjectName("BtClose");
    plat::Place(BtClose, 552, 328, 75, 20);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!plat::RunHandler(context_.ui, [this] { AfterPause(); }))
            running_ = false;
    });
    const auto handler = [this](void (TAnimaForm::*h)()) {
        return [this, h] { plat::RunHandler(context_.ui, [&] { (this->*h)(); }); };
    };
    connect(BtTog, &QPushButton::clicked, this, [this] {
        if (!plat::RunHandler(context_.ui, [this] { BtTogClick(); })) {
            timer_.stop();
            running_ = false;
        }
    });
    connect(BtClose, &QPushButton::clicked, this, handler(&TAnimaForm::BtCloseClick));
    connect(BtPrint, &QPushButton::clicked, this, handler(&TAnimaForm::BtPrintClick));
}

void TAnimaForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        plat::RunHandler(context_.ui, [this] { FormShow(); });
}

void TAnimaForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        stop_ = 1; // a closed window stops the loop; the toggle stays as it is
    context_.group.Forget(this);
}

void TAnimaForm::FormShow()
{
    LbName->setText(EngineName ? EngineName().left(shed::BoxChars) : QString());
    LbName->adjustSize();
    w_ = width();
    h_ = height();
    sx_ = 1.8 * results_.Link().Conrod();
    sy_ = sx_ * h_ / w_;
    step_ = 0;
    if (!running_) {
        picture_->Image().fill(cl3DLight); // the window opens on its background
        picture_->Changed();
    }
}

void TAnimaForm::BtTogClick()
{
    toggle_ = !toggle_;
    if (toggle_) {
        stop_ = 0;
        if (!running_)
            Animate();
    } else {
        stop_ = 1;
    }
}

void TAnimaForm::BtCloseClick() { close(); }

void TAnimaForm::BtPrintClick() { plat::PrintFormOrOfferPdf(*this, context_.ui, context_.choosePdf); }

int TAnimaForm::AnimaX(double x) const { return PixelOf(x * w_); }

int TAnimaForm::AnimaY(double y) const { return PixelOf((1 - y) * h_); }

QPoint TAnimaForm::World(double x, double y) const { return {AnimaX(x), AnimaY(y)}; }

QPoint TAnimaForm::Offset(int point, double dx, double dy) const
{
    const GearLink& g = results_.Link();
    return World(0.1 + g.PointX(step_, static_cast<GearPoint>(point)) / sx_ + dx,
                 0.38 + g.PointY(step_, static_cast<GearPoint>(point)) / sy_ + dy);
}

QPoint TAnimaForm::GearPixel(int step, int point) const
{
    const GearLink& g = results_.Link();
    return World(0.1 + g.PointX(step, static_cast<GearPoint>(point)) / sx_,
                 0.38 + g.PointY(step, static_cast<GearPoint>(point)) / sy_);
}

void TAnimaForm::MoveTo(const QPoint& p) { picture_->GetCanvas().MoveTo(p.x(), p.y()); }

void TAnimaForm::LineTo(const QPoint& p) { picture_->GetCanvas().LineTo(p.x(), p.y()); }

void TAnimaForm::Circle(int point, int r)
{
    const QPoint p = Offset(point, 0, 0);
    picture_->GetCanvas().Ellipse(p.x() - r, p.y() - r, p.x() + r, p.y() + r);
}

void TAnimaForm::DrawStill(int step)
{
    picture_->Image().fill(cl3DLight);
    step_ = step % StepsPerRevolution;
    picture_->GetCanvas().pen.color = clBlack;
    DrawFrame();
    picture_->Changed();
}

void TAnimaForm::Animate()
{
    running_ = true;
    markerRadius_ = w_ / 200;
    Pass(false);
    Pass(true);
    MoveMarker();
    timer_.start(PauseMs);
}

// The marker moves with its frame, before the pause in which the other
// events are served: a stop or a "CLEAR  FORM" served there is the last
// word, and no marker comes back after it.
void TAnimaForm::AfterPause()
{
    if (stop_) {
        running_ = false;
        return;
    }
    Pass(false);
    Pass(true);
    MoveMarker();
    timer_.start(PauseMs);
}

void TAnimaForm::Pass(bool draw)
{
    picture_->GetCanvas().pen.color = draw ? clBlack : cl3DLight;
    DrawFrame();
    if (draw)
        ++frames_;
    else
        step_ = (step_ + 1) % StepsPerRevolution;
    picture_->Changed();
}

void TAnimaForm::DrawFrame()
{
    plat::Canvas& c = picture_->GetCanvas();
    const GearLink& g = results_.Link();
    const auto P = [this](int point) { return Offset(point, 0, 0); };

    // The piston-rod axis.
    c.pen.style = plat::PenStyle::Dot;
    MoveTo(World(0, 0.38));
    LineTo(World(1, 0.38));
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.color = cl3DLight;
    c.brush.style = plat::BrushStyle::Solid;

    // Crank, connecting rod and crosshead.
    MoveTo(P(CrankCentre));
    Circle(CrankCentre);
    LineTo(P(CrankPin));
    Circle(CrankPin);
    LineTo(P(Crosshead));
    Circle(Crosshead);
    LineTo(Offset(Crosshead, 0, 0.03));
    LineTo(Offset(Crosshead, 0, -0.03));

    // Return crank, eccentric rod, link.
    MoveTo(P(CrankCentre));
    LineTo(P(ReturnCrankPin));
    Circle(ReturnCrankPin);
    LineTo(P(TailPin));
    Circle(TailPin);
    LineTo(P(Trunnion));
    Circle(Trunnion, 4);

    // Radius rod.
    const bool suspension = g.RadiusRodType() != 1;
    if (!suspension) {
        MoveTo(P(ArmEnd));
        Circle(ArmEnd);
    } else {
        MoveTo(P(SuspensionPin));
        Circle(SuspensionPin);
        LineTo(P(Die));
        Circle(Die);
    }
    LineTo(P(RadiusRodPin));
    Circle(RadiusRodPin);

    // Combination lever, union link and drop arm.
    LineTo(P(LeverFoot));
    Circle(LeverFoot);
    LineTo(P(DropArmPin));
    Circle(DropArmPin);
    LineTo(QPoint(P(DropArmPin).x(), AnimaY(0.38)));

    // Upper part of the lever and the valve spindle.
    MoveTo(P(RadiusRodPin));
    LineTo(P(ValvePin));
    Circle(ValvePin);
    LineTo(Offset(ValvePin, 0.05, 0));

    // Weighshaft.
    MoveTo(P(Weighshaft));
    Circle(Weighshaft);
    LineTo(Offset(Weighshaft, 0, 0.03));
    LineTo(Offset(Weighshaft, 0, -0.03));
    LineTo(P(Weighshaft));
    LineTo(Offset(Weighshaft, 0.03, 0));
    LineTo(Offset(Weighshaft, -0.03, 0));

    // Lifting arm, and the suspension link.
    MoveTo(P(Weighshaft));
    LineTo(P(ArmEnd));
    Circle(ArmEnd);
    if (suspension)
        LineTo(P(SuspensionPin));

    // The link slot: a short arc through the trunnion about its centre.
    const QPoint q = P(SlotCentre), t = P(Trunnion);
    const double r = std::sqrt(double(q.x() - t.x()) * (q.x() - t.x()) + double(q.y() - t.y()) * (q.y() - t.y()));
    if (r > 0) {
        const double phi = std::asin((q.y() - t.y()) / r);
        const auto at = [&](double a) { return QPoint(PixelOf(q.x() - r * std::cos(a)), PixelOf(q.y() - r * std::sin(a))); };
        const QPoint from = at(phi + 0.15), to = at(phi - 0.15);
        c.Arc(PixelOf(q.x() - r), PixelOf(q.y() - r), PixelOf(q.x() + r), PixelOf(q.y() + r), from.x(), from.y(), to.x(),
              to.y());
    }

    // The valve over its ports.
    const double v = 0.75 + g.Travel(step_) / (28 * g.Port());
    const double l = g.Slap() / (28 * g.Port());
    const auto rect = [&](double x1, double y1, double x2, double y2) {
        c.Rectangle(AnimaX(x1), AnimaY(y1), AnimaX(x2), AnimaY(y2));
    };
    double p1, p2;
    if (g.ValveType() == 1) {
        MoveTo(World(0.55, 0.9));
        LineTo(World(0.95, 0.9));
        MoveTo(World(0.55, 0.7));
        LineTo(World(0.95, 0.7));
        c.brush.style = plat::BrushStyle::Clear;
        rect(v - 3.0 / 28 + l, 0.85, v + 3.0 / 28 - l, 0.75);
        rect(v - 4.0 / 28, 0.9, v - 3.0 / 28 + l, 0.7);
        rect(v + 3.0 / 28 - l, 0.9, v + 4.0 / 28, 0.7);
        p1 = 17.0 / 28;
        p2 = 24.0 / 28;
    } else {
        MoveTo(World(0.55, 0.9));
        LineTo(World(0.95, 0.9));
        c.brush.style = plat::BrushStyle::Clear;
        const double outline[][2] = {
            {v - 3.0 / 28, 0.8},      {v - 3.0 / 28, 0.85}, {v - 3.0 / 28 - l, 0.85}, {v - 3.0 / 28 - l, 0.9},
            {v - 2.0 / 28, 0.9},      {v - 2.0 / 28, 0.85}, {v + 2.0 / 28, 0.85},     {v + 2.0 / 28, 0.9},
            {v + 3.0 / 28 + l, 0.9},  {v + 3.0 / 28 + l, 0.85}, {v + 3.0 / 28, 0.85}, {v + 3.0 / 28, 0.8}};
        MoveTo(World(outline[0][0], outline[0][1]));
        for (const auto& pt : outline)
            LineTo(World(pt[0], pt[1]));
        LineTo(World(outline[0][0], outline[0][1]));
        p1 = 18.0 / 28;
        p2 = 23.0 / 28;
    }

    // The ports.
    c.pen.color = cl3DLight;
    c.brush.color = clBtnHighlight;
    c.brush.style = plat::BrushStyle::Solid;
    rect(p1, 1.0, p1 + 1.0 / 28, 0.9);
    rect(p2, 1.0, p2 + 1.0 / 28, 0.9);
    rect(20.0 / 28, 1.0, 22.0 / 28, 0.9);
}

void TAnimaForm::MoveMarker() { results_.ShowMarker(step_, markerRadius_); }

} // namespace kestrow::gui
