#include "AnimaForm.h"

#include "ResultsForm.h"
#include "ui_AnimaForm.h"

#include <QHideEvent>
#include <QShowEvent>

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

namespace {

// The gear in the picture's world (0..1 across, 0..1 up): the crank centre on
// the piston-rod axis, a tenth of the way across; the picture is 1.8
// connecting-rod lengths wide, and as many of the same inches high as its
// shape gives.
constexpr double CrankCentreX = 0.1;
constexpr double PistonAxisY = 0.38;
constexpr double ConrodsAcross = 1.8;
// Half the bars of the crosshead and the weighshaft's cross; the stub of
// the valve spindle beyond its pin.
constexpr double BarHalfLength = 0.03;
constexpr double SpindleStub = 0.05;
// Radius of the trunnion's circle (pixels; the other pins take 3).
constexpr int TrunnionRadius = 4;
// The arc of the link's slot, each side of the trunnion (radians).
constexpr double SlotHalfAngle = 0.15;

// The valve and its ports, above the gear, to a scale of their own: the
// picture is 28 port widths across, and the valve in mid position stands
// 21 port widths in (0.75 of the width), a steam lap of the engine being
// Slap / Port port widths.
constexpr double PortWidthsAcross = 28;
constexpr double PortWidths(double n) { return n / PortWidthsAcross; }
constexpr double ValveMidX = 0.75;
static_assert(ValveMidX == 21 / PortWidthsAcross);
// The valve chest's lines run from 0.55 to 0.95 of the width.
constexpr double ValveChestLeft = 0.55, ValveChestRight = 0.95;
// Heights: the port face (the ports are cut above it, to the top of the
// picture); a piston valve's liner bottom and the top and bottom of its
// spool; a slide valve's top and the top of its faces.
constexpr double PortFaceY = 0.9;
constexpr double LinerBottomY = 0.7;
constexpr double SpoolTopY = 0.85, SpoolBottomY = 0.75;
constexpr double SlideTopY = 0.8, SlideFaceTopY = 0.85;

} // namespace

TAnimaForm::TAnimaForm(FormContext context, TResultForm& results, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      ui_(std::make_unique<Ui::AnimaForm>()), context_(context), results_(results)
{
    ui_->setupUi(this);
    FinishDesignedForm(this);
    move(222, 277);
    plat::KeepOnScreen(*this);
    picture_ = ui_->AnimaPicture;

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!plat::RunHandler(context_.ui, [this] { AfterPause(); }))
            running_ = false;
    });
    const auto handler = [this](void (TAnimaForm::*h)()) {
        return [this, h] { plat::RunHandler(context_.ui, [&] { (this->*h)(); }); };
    };
    connect(ui_->BtTog, &QPushButton::clicked, this, [this] {
        if (!plat::RunHandler(context_.ui, [this] { BtTogClick(); })) {
            timer_.stop();
            running_ = false;
        }
    });
    connect(ui_->BtClose, &QPushButton::clicked, this, handler(&TAnimaForm::BtCloseClick));
    connect(ui_->BtPrint, &QPushButton::clicked, this, handler(&TAnimaForm::BtPrintClick));
}

TAnimaForm::~TAnimaForm() = default;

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
    ui_->LbName->setText(engineName_ ? engineName_().left(shed::BoxChars) : QString());
    ui_->LbName->adjustSize();
    w_ = width();
    h_ = height();
    sx_ = ConrodsAcross * results_.Session().Engine().Conrod;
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
    const JointPosition j = results_.Session().Joint(step_, static_cast<GearPoint>(point));
    return World(CrankCentreX + j.x / sx_ + dx, PistonAxisY + j.y / sy_ + dy);
}

QPoint TAnimaForm::GearPixel(int step, int point) const
{
    const JointPosition j = results_.Session().Joint(step, static_cast<GearPoint>(point));
    return World(CrankCentreX + j.x / sx_, PistonAxisY + j.y / sy_);
}

void TAnimaForm::MoveTo(const QPoint& p) { picture_->GetCanvas().MoveTo(p.x(), p.y()); }

void TAnimaForm::LineTo(const QPoint& p) { picture_->GetCanvas().LineTo(p.x(), p.y()); }

QPoint TAnimaForm::Pin(int point) const { return Offset(point, 0, 0); }

void TAnimaForm::Circle(int point, int r)
{
    const QPoint p = Pin(point);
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

void TAnimaForm::GearMoved()
{
    if (!running_)
        return;
    picture_->Image().fill(cl3DLight);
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

// The frame: the gear's world is laid over the picture with the crank centre
// at (CrankCentreX, PistonAxisY) of the picture and 1.8 connecting-rod
// lengths across it; the valve and its ports are drawn apart, above, to
// their own scale.
void TAnimaForm::DrawFrame()
{
    const bool suspension = results_.Session().Engine().RadiusRodType != 1;
    DrawPistonAxis();
    DrawCrankAndRods();
    DrawEccentricRodAndLink();
    DrawRadiusRodAndLever(suspension);
    DrawWeighshaftAndArm(suspension);
    DrawLinkSlot();
    if (results_.Session().Engine().ValveType == 1)
        DrawPistonValve();
    else
        DrawSlideValve();
}

void TAnimaForm::DrawPistonAxis()
{
    plat::Canvas& c = picture_->GetCanvas();
    c.pen.style = plat::PenStyle::Dot;
    MoveTo(World(0, PistonAxisY));
    LineTo(World(1, PistonAxisY));
    // The gear's rods in solid lines, its pins as discs of the background.
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.color = cl3DLight;
    c.brush.style = plat::BrushStyle::Solid;
}

// Main crank, connecting rod and the crosshead's bar across the axis.
void TAnimaForm::DrawCrankAndRods()
{
    MoveTo(Pin(CrankCentre));
    Circle(CrankCentre);
    LineTo(Pin(CrankPin));
    Circle(CrankPin);
    LineTo(Pin(Crosshead));
    Circle(Crosshead);
    LineTo(Offset(Crosshead, 0, BarHalfLength));
    LineTo(Offset(Crosshead, 0, -BarHalfLength));
}

// Return crank, eccentric rod, and the link from its tail pin to the
// trunnion (drawn larger: the link's fixed pivot).
void TAnimaForm::DrawEccentricRodAndLink()
{
    MoveTo(Pin(CrankCentre));
    LineTo(Pin(ReturnCrankPin));
    Circle(ReturnCrankPin);
    LineTo(Pin(TailPin));
    Circle(TailPin);
    LineTo(Pin(Trunnion));
    Circle(Trunnion, TrunnionRadius);
}

// The radius rod (from the lifting arm's end with a slot and die, from the
// suspension pin through the die with a suspension link), the combination
// lever down to the union link and the drop arm on the crosshead, and the
// lever's upper part to the valve spindle.
void TAnimaForm::DrawRadiusRodAndLever(bool suspension)
{
    if (!suspension) {
        MoveTo(Pin(ArmEnd));
        Circle(ArmEnd);
    } else {
        MoveTo(Pin(SuspensionPin));
        Circle(SuspensionPin);
        LineTo(Pin(Die));
        Circle(Die);
    }
    LineTo(Pin(RadiusRodPin));
    Circle(RadiusRodPin);

    LineTo(Pin(LeverFoot));
    Circle(LeverFoot);
    LineTo(Pin(DropArmPin));
    Circle(DropArmPin);
    LineTo(QPoint(Pin(DropArmPin).x(), AnimaY(PistonAxisY)));

    MoveTo(Pin(RadiusRodPin));
    LineTo(Pin(ValvePin));
    Circle(ValvePin);
    LineTo(Offset(ValvePin, SpindleStub, 0));
}

// The weighshaft as a cross, the lifting arm to its end and, with a
// suspension link, the link to the suspension pin.
void TAnimaForm::DrawWeighshaftAndArm(bool suspension)
{
    MoveTo(Pin(Weighshaft));
    Circle(Weighshaft);
    LineTo(Offset(Weighshaft, 0, BarHalfLength));
    LineTo(Offset(Weighshaft, 0, -BarHalfLength));
    LineTo(Pin(Weighshaft));
    LineTo(Offset(Weighshaft, BarHalfLength, 0));
    LineTo(Offset(Weighshaft, -BarHalfLength, 0));

    MoveTo(Pin(Weighshaft));
    LineTo(Pin(ArmEnd));
    Circle(ArmEnd);
    if (suspension)
        LineTo(Pin(SuspensionPin));
}

// The link's slot: a short arc through the trunnion about the slot's centre,
// SlotHalfAngle radians to each side.
void TAnimaForm::DrawLinkSlot()
{
    const QPoint q = Pin(SlotCentre), t = Pin(Trunnion);
    const double r = std::sqrt(double(q.x() - t.x()) * (q.x() - t.x()) + double(q.y() - t.y()) * (q.y() - t.y()));
    if (!(r > 0))
        return;
    const double phi = std::asin((q.y() - t.y()) / r);
    const auto at = [&](double a) {
        return QPoint(PixelOf(q.x() - r * std::cos(a)), PixelOf(q.y() - r * std::sin(a)));
    };
    const QPoint from = at(phi + SlotHalfAngle), to = at(phi - SlotHalfAngle);
    picture_->GetCanvas().Arc(PixelOf(q.x() - r), PixelOf(q.y() - r), PixelOf(q.x() + r), PixelOf(q.y() + r), from.x(),
                              from.y(), to.x(), to.y());
}

double TAnimaForm::ValveCentreX() const
{
    const ResultsSession& s = results_.Session();
    return ValveMidX + s.ValveTravel(step_) / (PortWidthsAcross * s.Engine().Port);
}

double TAnimaForm::LapWidth() const
{
    const shed::KestrowEngine& e = results_.Session().Engine();
    return e.Slap / (PortWidthsAcross * e.Port);
}

void TAnimaForm::ValveRect(double x1, double y1, double x2, double y2)
{
    picture_->GetCanvas().Rectangle(AnimaX(x1), AnimaY(y1), AnimaX(x2), AnimaY(y2));
}

// A piston valve (inside admission) in its liner: two heads, each a port
// width plus the steam lap wide, on a spool between them.
void TAnimaForm::DrawPistonValve()
{
    const double v = ValveCentreX(), l = LapWidth();
    MoveTo(World(ValveChestLeft, PortFaceY));
    LineTo(World(ValveChestRight, PortFaceY));
    MoveTo(World(ValveChestLeft, LinerBottomY));
    LineTo(World(ValveChestRight, LinerBottomY));
    picture_->GetCanvas().brush.style = plat::BrushStyle::Clear;
    ValveRect(v - PortWidths(3) + l, SpoolTopY, v + PortWidths(3) - l, SpoolBottomY);
    ValveRect(v - PortWidths(4), PortFaceY, v - PortWidths(3) + l, LinerBottomY);
    ValveRect(v + PortWidths(3) - l, PortFaceY, v + PortWidths(4), LinerBottomY);
    // The steam ports begin 4 port widths from the valve's mid position.
    DrawPorts(PortWidths(17), PortWidths(24));
}

// A slide valve (outside admission) on the port face: the outline of the
// D, its exhaust cavity 4 port widths wide, each face a port width plus the
// steam lap.
void TAnimaForm::DrawSlideValve()
{
    const double v = ValveCentreX(), l = LapWidth();
    MoveTo(World(ValveChestLeft, PortFaceY));
    LineTo(World(ValveChestRight, PortFaceY));
    picture_->GetCanvas().brush.style = plat::BrushStyle::Clear;
    const double outer = PortWidths(3), cavity = PortWidths(2);
    const double outline[][2] = {
        {v - outer, SlideTopY},         {v - outer, SlideFaceTopY}, {v - outer - l, SlideFaceTopY},
        {v - outer - l, PortFaceY},     {v - cavity, PortFaceY},    {v - cavity, SlideFaceTopY},
        {v + cavity, SlideFaceTopY},    {v + cavity, PortFaceY},    {v + outer + l, PortFaceY},
        {v + outer + l, SlideFaceTopY}, {v + outer, SlideFaceTopY}, {v + outer, SlideTopY}};
    MoveTo(World(outline[0][0], outline[0][1]));
    for (const auto& pt : outline)
        LineTo(World(pt[0], pt[1]));
    LineTo(World(outline[0][0], outline[0][1]));
    // The steam ports begin 3 port widths from the valve's mid position.
    DrawPorts(PortWidths(18), PortWidths(23));
}

// The two steam ports, a port width each, from `back` and `front`, and the
// exhaust port, two port widths, in the middle, cut into the cylinder block
// above the port face.
void TAnimaForm::DrawPorts(double back, double front)
{
    plat::Canvas& c = picture_->GetCanvas();
    c.pen.color = cl3DLight;
    c.brush.color = clBtnHighlight;
    c.brush.style = plat::BrushStyle::Solid;
    ValveRect(back, 1.0, back + PortWidths(1), PortFaceY);
    ValveRect(front, 1.0, front + PortWidths(1), PortFaceY);
    ValveRect(PortWidths(20), 1.0, PortWidths(22), PortFaceY);
}

void TAnimaForm::MoveMarker() { results_.ShowMarker(step_, markerRadius_); }

} // namespace kestrow::gui
