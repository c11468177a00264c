/*
 * Runs the results window and draws its oval diagram, on screen, in print and in saved files. A
 * button or text change goes through RunHandler to a handler, which passes the work to session_;
 * the session answers through LabelChanged and DrawOval, and SyncButtons then copies its state to
 * the buttons. live_ draws a trial oval over the ones left by "Go", so each handler that changes
 * the picture must tell it before or after. The free functions need only a session and a canvas,
 * which lets SaveOvalPictureFile work without a window. The animation's marker is a separate
 * widget and is left out of the canvas.
 */
#include "ResultsForm.h"

#include "AnimaForm.h"
#include "QtUserInterface.h"
#include "ResultCaptions.h"
#include "ChartExport.h"
#include "PlotScale.h"
#include "ReverserSlider.h"
#include "NumFmt.h"
#include "ScheduleWindow.h"
#include "StudyTable.h"
#include "ui_ResultsForm.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

namespace {

// The size of the form's picture (ResultsForm.ui), for a picture of the
// diagram made without the form.
constexpr int OvalPictureWidth = 280, OvalPictureHeight = 183;

// The lifting-arm angle of a "Go" as the forms write numbers (the text as
// typed when it is not one).
QString AngleShown(const std::string& text, char separator)
{
    // Only the first BoxChars characters are read as a number. Text that does not parse makes
    // StrToFloat throw, and the text then goes into titles and file names as typed, less its outer
    // blanks.
    try {
        return QString::fromStdString(
            plat::FormatGeneral(plat::StrToFloat(text.substr(0, shed::BoxChars), separator), 4, separator));
    } catch (const std::exception&) {
        return QString::fromLocal8Bit(text.c_str()).trimmed();
    }
}

} // namespace

OvalMarker::OvalMarker(QWidget* picture) : QWidget(picture)
{
    setObjectName("OvalMarker");
    setGeometry(picture->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no background of its own the widget leaves the picture visible wherever the disc is not
    // painted.
    setAttribute(Qt::WA_NoSystemBackground);
}

// The rectangle to repaint for the disc as the fields now stand. For centre (50, 40) and radius 3
// it starts at (46, 36) and is 9 by 9, so it covers columns 46 to 54. It has to cover all that
// paintEvent draws, or a moving disc would leave traces.
QRect OvalMarker::Area() const
{
    // The disc's pixels and one more all round.
    return QRect(centre_.x() - radius_ - 1, centre_.y() - radius_ - 1, 2 * radius_ + 3, 2 * radius_ + 3);
}

void OvalMarker::ShowAt(QPoint centre, int radius)
{
    // The animation may ask for the same place again; nothing is repainted then.
    if (shown_ && centre == centre_ && radius == radius_)
        return;
    // The old place must be marked for repainting before the fields change, because Area() reads
    // them. After the change the old disc's rectangle would be lost.
    if (shown_)
        update(Area());
    shown_ = true;
    centre_ = centre;
    radius_ = radius;
    update(Area());
}

void OvalMarker::Remove()
{
    if (!shown_)
        return;
    // centre_ and radius_ keep their values, so Area() still gives the place that has to be
    // repainted without the disc.
    shown_ = false;
    update(Area());
}

void OvalMarker::HoldBack(bool held)
{
    // Only painting stops. shown_ and the position are left alone, so ShowAt and Remove work as
    // usual in the meantime and the release shows the latest state.
    heldBack_ = held;
    if (shown_)
        update(Area());
}

void OvalMarker::paintEvent(QPaintEvent*)
{
    if (!shown_ || heldBack_)
        return;
    // The ellipse the canvas draws for the box (x - r, y - r)-(x + r, y + r):
    // the same pixels the picture would take.
    plat::Mark disc;
    disc.kind = plat::Mark::Kind::Ellipse;
    disc.pen.color = clRed;
    disc.brush = {clRed, plat::BrushStyle::Solid};
    disc.box = QRect(centre_.x() - radius_, centre_.y() - radius_, 2 * radius_ - 1, 2 * radius_ - 1);
    QPainter p(this);
    disc.Paint(p);
}

TResultForm::TResultForm(FormContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ResultForm>()), context_(context), session_(context.ui)
{
    ui_->setupUi(this); // created disabled; the data-entry form enables it
    FinishDesignedForm(this);
    ShowCaptions();
    move(12, 76);
    plat::KeepOnScreen(*this);
    // Labels are looked up once by their control names, which exist only after setupUi. A name
    // without a control stores a null pointer, and LabelNamed's callers have to expect that.
    for (int i = 0; i < ResultLabelCount; ++i) {
        const char* name = LabelName(static_cast<ResultLabel>(i));
        labels_[name] = findChild<QLabel*>(name);
    }

    marker_ = new OvalMarker(ui_->Oval);
    plat::charts::AddExportMenu(
        ui_->Oval, [this](const QString& path, QString& problem) { return SaveOvalPicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveOvalData(path, problem); },
        [this] { return SuggestedOvalName(); });

    // Turns a handler method into a slot that runs inside RunHandler with this form's user
    // interface, so that what a handler throws, as BtGoClick does, leaves through there and not
    // through Qt's signal code.
    const auto handler = [this](void (TResultForm::*h)()) {
        return [this, h] { plat::RunHandler(context_.ui, [&] { (this->*h)(); }); };
    };
    // This connection is made before live_ adds its own to the same signal. Qt calls slots in the
    // order of connection, so the session has the new angle before the live strip reacts to the
    // text.
    connect(ui_->EdLa_ang, &QLineEdit::textChanged, this, handler(&TResultForm::EdLa_angChange));
    connect(ui_->BtGo, &QPushButton::clicked, this, handler(&TResultForm::BtGoClick));
    connect(ui_->BtAnima, &QPushButton::clicked, this, handler(&TResultForm::BtAnimaClick));
    connect(ui_->BtClear, &QPushButton::clicked, this, handler(&TResultForm::BtClearClick));
    connect(ui_->BtClose, &QPushButton::clicked, this, handler(&TResultForm::BtCloseClick));
    connect(ui_->BtPrint, &QPushButton::clicked, this, handler(&TResultForm::BtPrintClick));
    connect(ui_->BtSchedule, &QPushButton::clicked, this, handler(&TResultForm::BtScheduleClick));

    session_.SetView(this);

    // Made after the form has its designed size, since the strip reads the form's height and then
    // enlarges the form by its own. Its callback LiveMoved uses marker_, which therefore exists
    // already.
    live_ = new LiveReverserBar(*this, *ui_->EdLa_ang, *ui_->Oval, session_);
    live_->Moved = [this] { LiveMoved(); };
}

// A live move re-solved the gear at the angle shown: the figures and tables
// are of that angle, as after "Go" (the files aside).
void TResultForm::LiveMoved()
{
    // The marker stood on the oval of the previous angle, which the live move has just replaced.
    marker_->Remove();
    ShowReliability({});
    SyncButtons();
    if (anima_)
        anima_->GearMoved();
}

// Defined here, where Ui::ResultForm is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
TResultForm::~TResultForm() = default;

// The captions that the command line prints beside the same figures, each
// label as wide as its text.
void TResultForm::ShowCaptions()
{
    namespace C = captions;
    const std::pair<QLabel*, const char*> texts[] = {
        {ui_->LbEngine, C::Engine},
        {ui_->LbMidGear, C::MidGear},
        {ui_->LbSetAngle, C::SetAngle},
        {ui_->LbRelative, C::RelativeToMidGear},
        {ui_->LbPositiveDownwards, C::PositiveDownwards},
        {ui_->LbDieDefText, C::DieDeflection},
        {ui_->LbArmAngle, C::LiftingArmAngle},
        {ui_->LbEvents, C::ValveEvents},
        {ui_->LbEventsBack, C::Back},
        {ui_->LbEventsFront, C::Front},
        {ui_->LbAdmission, C::EventRows[0].caption},
        {ui_->LbCutOff, C::EventRows[1].caption},
        {ui_->LbExhaust, C::EventRows[2].caption},
        {ui_->LbCompression, C::EventRows[3].caption},
        {ui_->LbLead, C::EventRows[4].caption},
        {ui_->LbPortOpening, C::PortOpening[0]},
        {ui_->LbPortOpening2, C::PortOpening[1]},
        {ui_->LbAngleUnit, C::Degrees},
        {ui_->LbLinkminUnit, C::Degrees},
        {ui_->LbLinkmaxUnit, C::Degrees},
        {ui_->LbLinkminText, C::LinkMinimum},
        {ui_->LbLinkmaxText, C::LinkMaximum},
        {ui_->LbEccRodText, C::EccentricRod},
        {ui_->LbRetcrankText, C::ReturnCrank},
    };
    for (const auto& [label, text] : texts) {
        label->setText(QString::fromLatin1(text));
        label->adjustSize();
    }
}

plat::ImageBox& TResultForm::OvalPicture() { return *ui_->Oval; }

QLabel* TResultForm::LabelNamed(const std::string& name) const
{
    // find is used because operator[] would add an entry for each unknown name.
    const auto it = labels_.find(name);
    return it == labels_.end() ? nullptr : it->second;
}

void TResultForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. The name is set again only when the program itself shows the form.
    if (!e->spontaneous())
        plat::RunHandler(context_.ui, [this] { FormShow(); });
}

void TResultForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The group is asked last, so it hears of this form only when the form has really become the
    // active window, not when it loses activation.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && context_.group.Activated(this))
        plat::RunHandler(context_.ui, [this] { FormActivate(); });
}

void TResultForm::FormShow()
{
    // A long name is set narrower so that it ends before "Lifting  Arm  Angle".
    nameShown_ = engineName_ ? engineName_().left(shed::BoxChars) : QString();
    // The room is the distance between the two labels' left edges less a gap of 3 pixels. Without
    // a name function set, the label is simply empty.
    plat::FitLabel(ui_->LbName, nameShown_, plat::FormFont(11, true), ui_->LbArmAngle->x() - ui_->LbName->x() - 3);
    ui_->LbName->adjustSize();
}

void TResultForm::FormActivate()
{
    // anima_ stays null until SetAnimaForm is called.
    if (anima_)
        anima_->close();
}

// Button states come from the session alone. Call this after each step that may change the
// session, on the failing path as well.
void TResultForm::SyncButtons()
{
    ui_->BtGo->setEnabled(session_.GoEnabled());
    ui_->BtAnima->setEnabled(session_.AnimateEnabled());
}

void TResultForm::EdLa_angChange()
{
    // The session must take the text first, because GoEnabled is read from it in the next step.
    // setText on the box leads here too, so an angle from the schedule or the live strip arrives
    // the same way as a typed one.
    session_.AngleChanged(ui_->EdLa_ang->text().toStdString());
    SyncButtons();
}

void TResultForm::BtGoClick()
{
    marker_->Remove(); // it went round the oval of the last Go
    ui_->BtAnima->setEnabled(true);
    ShowReliability({});
    // Takes a live oval off the picture before the session draws, so that the new oval joins only
    // those of earlier "Go"s. AfterGo must follow on both paths, since it takes the picture as the
    // new base for live moves.
    live_->BeforeGo();
    try {
        // The session reads the angle from text, so it needs the separator in force now, before it
        // solves.
        session_.SetDecimalSeparator(plat::LocaleDecimalSeparator());
        session_.Go();
    } catch (...) {
        // The picture may have changed before the failure, so it still becomes the live strip's
        // base. The exception then goes on to RunHandler, and the angle is not added to angles_.
        live_->AfterGo(false);
        SyncButtons();
        throw;
    }
    live_->AfterGo(true);
    SyncButtons();
    ShowReliability(session_.Warnings());
    // The picture names each angle it holds an oval of once.
    const QString angle = AngleShown(session_.AngleText(), plat::LocaleDecimalSeparator());
    // The formatted text is compared, not the typed one, so two spellings of an angle that format
    // alike are listed once. The order is that of the first "Go" at each angle.
    if (!angles_.contains(angle))
        angles_ << angle;
}

// A sweep whose boxes said its results are not reliable stays marked so
// until the next "Go" (or the figures go), its warnings in the mark's tooltip.
void TResultForm::ShowReliability(const std::vector<std::string>& warnings)
{
    QStringList lines;
    for (const std::string& w : warnings)
        lines << QString::fromLocal8Bit(w.c_str());
    // An empty list hides the mark and empties its tooltip, which is how the other methods clear
    // an earlier warning.
    ui_->LbNotReliable->setToolTip(lines.join("\n\n"));
    ui_->LbNotReliable->setVisible(!warnings.empty());
}

void TResultForm::BtAnimaClick()
{
    if (!anima_)
        return;
    anima_->update();
    anima_->show();
    anima_->raise();
    anima_->activateWindow();
}

void TResultForm::BtClearClick() { ClearResults(); }

void TResultForm::BtCloseClick() { close(); }

void TResultForm::BtPrintClick()
{
    // The print shows the diagram: the animation's marker stays on the screen.
    struct HeldBack {
        // Holds the marker back for the life of this object. The destructor releases it when the
        // function ends, even if printing throws, so the disc cannot stay hidden.
        OvalMarker& marker;
        explicit HeldBack(OvalMarker& m) : marker(m) { marker.HoldBack(true); }
        ~HeldBack() { marker.HoldBack(false); }
    } held(*marker_);
    // The form, then the oval diagram with its scales and key on a page of
    // its own.
    std::vector<plat::Figure> figures;
    // With no oval in the picture there is nothing for a second page, and the form is printed
    // alone.
    if (!PictureAngles().isEmpty())
        figures.push_back(OvalPictureFigure());
    plat::PrintFormOrOfferPdf(*this, context_.ui, context_.choosePdf, figures);
}

void TResultForm::ShowEngine(const shed::KestrowEngine& engine)
{
    setEnabled(true);
    marker_->Remove();
    // Emptying the box runs EdLa_angChange while the session still holds the previous engine, so
    // it has to come before the session loads the new one.
    ui_->EdLa_ang->setText(QString());
    ShowReliability({});
    session_.ShowEngine(engine);
    // Must follow session_.ShowEngine: the live strip reads the engine from the session to find
    // its range, and takes the picture as it now stands for its base.
    live_->EngineShown();
    // A copy for the schedule window, which may be opened later.
    shownEngine_ = engine;
    SyncButtons();
    show();
    raise();
    activateWindow();
}

void TResultForm::EnginePicked()
{
    // The schedule belongs to the engine being left. It is made on first use, so it may not exist
    // yet.
    if (schedule_ != nullptr)
        schedule_->close();
    BlankPicture();
    session_.EnginePicked();
    close();
    setEnabled(false);
    SyncButtons();
}

void TResultForm::BlankPicture()
{
    marker_->Remove();
    // The list names the ovals in the picture and has to go together with them.
    angles_.clear();
    plat::Canvas& c = ui_->Oval->GetCanvas();
    // Starts from the middle pixel, (140, 91) in a picture of 280 by 183. clBlue is the colour
    // DrawOvalDiagram gives the border.
    c.FloodFill(ui_->Oval->Image().width() / 2, ui_->Oval->Image().height() / 2, clBlue);
    ui_->Oval->Changed();
    // Comes after the fill because the live strip saves the canvas here. Saved earlier, its next
    // move would bring the old ovals back.
    live_->PictureBlanked();
}

void TResultForm::ClearResults()
{
    ShowReliability({});
    BlankPicture();
    session_.ClearResults();
}

// Must run before OvalX, OvalY or ShowMarker give useful pixels: until then both sizes are 0 and
// every point lands on pixel 0. DrawOvalDiagram calls it for each drawing.
void TResultForm::InitOvalFrame()
{
    w_ = ui_->Oval->Image().width();
    h_ = ui_->Oval->Image().height();
}

int TResultForm::OvalX(double x) const { return PixelOf(x * w_); }

// World y grows upwards and pixel rows grow downwards, hence 1 - y. In a picture 183 high, y =
// 0.25 gives 0.75 * 183 = 137.25, which is row 137.
int TResultForm::OvalY(double y) const { return PixelOf((1 - y) * h_); }

namespace {

// The same mapping as OvalX and OvalY, but with the size taken from the canvas itself, so that it
// serves pictures that belong to no form.
int PixelX(plat::Canvas& c, double x) { return PixelOf(x * c.Image().width()); }
int PixelY(plat::Canvas& c, double y) { return PixelOf((1 - y) * c.Image().height()); }

void Line(plat::Canvas& c, double x1, double y1, double x2, double y2)
{
    c.MoveTo(PixelX(c, x1), PixelY(c, y1));
    c.LineTo(PixelX(c, x2), PixelY(c, y2));
}

} // namespace

void DrawOvalDiagram(plat::Canvas& c, const OvalLevels& lines, const OvalPointOf& point)
{
    // The border.
    c.pen.width = 3;
    c.pen.color = clBlue;
    c.MoveTo(PixelX(c, 0), PixelY(c, 1));
    c.LineTo(PixelX(c, 1), PixelY(c, 1));
    c.LineTo(PixelX(c, 1), PixelY(c, 0));
    c.LineTo(PixelX(c, 0), PixelY(c, 0));
    c.LineTo(PixelX(c, 0), PixelY(c, 1));
    // The grid.
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.pen.color = clGreen;
    // Nine upright lines; in a picture 280 wide they run from column 28 (i = 1) to column 252 (i =
    // 9).
    for (int i = 1; i <= 9; ++i)
        Line(c, i / 10.0, 0, i / 10.0, 1);
    // Zero travel, the laps, the ports.
    c.pen.color = clBlack;
    Line(c, 1, 0.5, 0, 0.5);
    c.pen.color = clLime;
    Line(c, 1, lines.lapHigh, 0, lines.lapHigh);
    Line(c, 1, lines.lapLow, 0, lines.lapLow);
    c.pen.color = clFuchsia;
    Line(c, 1, lines.portHigh, 0, lines.portHigh);
    Line(c, 1, lines.portLow, 0, lines.portLow);
    // The curve comes last and so lies over the lines. It inherits the solid pen of width 1 set
    // for the grid.
    DrawOvalCurve(c, point);
}

void DrawOvalCurve(plat::Canvas& c, const OvalPointOf& point)
{
    // The pixels by the mapping; the exact points for a picture drawn again
    // at a finer resolution.
    const auto exact = [&c](QPointF p) { return QPointF(p.x() * c.Image().width(), (1 - p.y()) * c.Image().height()); };
    // Only the colour is set here; the pen's width and style are the caller's.
    c.pen.color = clRed;
    c.MoveTo(PixelX(c, point(0).x()), PixelY(c, point(0).y()), exact(point(0)));
    // The first LineTo ends where MoveTo began, and the rest join the points in step order up to
    // the last step.
    for (int i = 0; i < StepsPerRevolution; ++i)
        c.LineTo(PixelX(c, point(i).x()), PixelY(c, point(i).y()), exact(point(i)));
}

QPointF TResultForm::OvalPoint(int step) const
{
    const auto p = session_.OvalCurvePoint(step);
    return {p.x, p.y};
}

void TResultForm::DrawOvalDiagram()
{
    // Takes the size at each drawing, so that ShowMarker later places the disc by the same scale
    // as the curve. Nothing is erased, which is why earlier ovals remain.
    InitOvalFrame();
    ::kestrow::gui::DrawOvalDiagram(ui_->Oval->GetCanvas(), session_.Levels(), [this](int i) { return OvalPoint(i); });
    ui_->Oval->Changed();
}

void TResultForm::ShowMarker(int step, int radius)
{
    // The point comes from the session's current sweep, so the marker follows the latest solved
    // oval and not the older ones beside it.
    const QPointF p = OvalPoint(step);
    marker_->ShowAt({OvalX(p.x()), OvalY(p.y())}, radius);
}

namespace {

QString EngineOf(const ResultsSession& session)
{
    return QString::fromLocal8Bit(shed::NameText(session.Engine().Name).c_str());
}

QString AnglesText(const QStringList& angles)
{
    if (angles.isEmpty())
        return {};
    // For example "lifting-arm angle 8 deg" for one angle and "lifting-arm angles 8, 12 deg" for
    // two.
    return (angles.size() == 1 ? "lifting-arm angle " : "lifting-arm angles ") + angles.join(", ") + " deg";
}

} // namespace

plat::Figure OvalFigure(const ResultsSession& session, const QString& engine, const QStringList& angles,
                        const plat::Canvas& plot)
{
    plat::Figure f;
    f.title = "Oval diagram: " + engine;
    if (!angles.isEmpty())
        f.title += ", " + AnglesText(angles);
    f.notes << "Lifting-arm angle relative to mid-gear, positive downwards.";
    f.plot = plot.Image().size();
    f.paint = plat::PaintCanvas(plot);
    // x = piston position / stroke + 0.5, y = travel / (6 laps) + 0.5.
    const double stroke = session.OvalStroke(), travel = session.OvalScale();
    // Both sizes must be known for scales in inches. A stroke of 28 gives -14 to 14, and a travel
    // scale of 6 gives -3 to 3. If either is missing, both axes fall back to fractions, so the two
    // never mix units.
    if (stroke > 0 && travel > 0) {
        f.x = {-stroke / 2,
               stroke / 2,
               plat::TickStep(stroke, 8),
               "Piston position from mid-stroke (in): back dead centre left, front right",
               {}};
        f.y = {-travel / 2, travel / 2, plat::TickStep(travel, 6), "Valve travel (in), + toward the front", {}};
    } else {
        f.x = {0, 1, 0.1, "Piston position (fraction of stroke)", {}};
        f.y = {-0.5, 0.5, 0.1, "Valve travel (six steam laps)", {}};
    }
    // The colours repeat those used by DrawOvalDiagram and DrawOvalCurve; a change there has to be
    // made here as well.
    f.key = {{"Valve travel", {clRed, 1, plat::PenStyle::Solid}},
             {"Zero travel", {clBlack, 1, plat::PenStyle::Solid}},
             {"Lap line", {clLime, 1, plat::PenStyle::Solid}},
             {"Port line", {clFuchsia, 1, plat::PenStyle::Solid}}};
    return f;
}

QString OvalFileName(const QString& engine, const QStringList& angles)
{
    QString name = "Oval " + engine;
    // Angles are separated by blanks here, not by commas as in the title: "Oval Pacific 4-6-2 8 12
    // deg".
    if (!angles.isEmpty())
        name += " " + angles.join(" ") + " deg";
    return plat::FileNamePart(name);
}

bool SaveOvalPictureFile(const ResultsSession& session, const std::string& path, std::string& problem)
{
    // A picture as the form's starts, without a window.
    QImage image(OvalPictureWidth, OvalPictureHeight, QImage::Format_RGB32);
    plat::Canvas canvas(image);
    // A new QImage holds undefined pixels, so the whole picture is filled before anything is
    // drawn.
    canvas.FillAll(clWhite);
    DrawOvalDiagram(canvas, session.Levels(), [&session](int i) {
        const auto p = session.OvalCurvePoint(i);
        return QPointF(p.x, p.y);
    });
    // A point is the separator here whatever the locale, unlike in the form. The picture is new
    // and holds one oval, so there is one angle.
    const QStringList angles{AngleShown(session.AngleText(), '.')};
    QString why;
    if (!plat::SaveFigure(OvalFigure(session, EngineOf(session), angles, canvas), QString::fromStdString(path), why)) {
        problem = why.toStdString();
        return false;
    }
    return true;
}

plat::Figure TResultForm::OvalPictureFigure() const
{
    return OvalFigure(session_, EngineOf(session_), PictureAngles(), ui_->Oval->GetCanvas());
}

QString TResultForm::SuggestedOvalName() const { return OvalFileName(EngineOf(session_), PictureAngles()); }

// The angles of the "Go"s, and of the live move the picture shows over them.
QStringList TResultForm::PictureAngles() const
{
    QStringList angles = angles_;
    // A live oval lies over those of the "Go"s and is named last, unless a "Go" at the same angle
    // has already listed it.
    if (const QString live = live_->LiveAngle(); !live.isEmpty() && !angles.contains(live))
        angles << live;
    return angles;
}

bool TResultForm::SaveOvalPicture(const QString& path, QString& problem) const
{
    return plat::SaveFigure(OvalPictureFigure(), path, problem);
}

bool TResultForm::SaveOvalData(const QString& path, QString& problem) const
{
    // Without a sweep the session has no points to write, so the table is not begun.
    if (!session_.HasSweep()) {
        problem = "There is no oval diagram to save: press Go first.";
        return false;
    }
    plat::StudyTable table({{"step", "-"},
                            {"crank_angle_deg", "deg"},
                            {"piston_from_mid_stroke_in", "in"},
                            {"valve_travel_in", "in"},
                            {"diagram_x", "0..1"},
                            {"diagram_y", "0..1"}});
    // One row a step, its values in the order of the columns above. With 180 steps the crank angle
    // goes up by 2 degrees, so step 45 is written as 90 and the last row as 358.
    for (int i = 0; i < StepsPerRevolution; ++i)
        table.AddRow({i, 360.0 * i / StepsPerRevolution, session_.PistonPosition(i), session_.ValveTravel(i),
                      session_.OvalCurvePoint(i).x, session_.OvalCurvePoint(i).y});
    std::string error;
    if (!plat::WriteCsvFile(table, path.toStdString(), error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

void TResultForm::BtScheduleClick()
{
    // Made on the first click and then kept. The connection is made in the same branch, so that a
    // chosen angle is not delivered several times after several clicks.
    if (schedule_ == nullptr) {
        schedule_ = new ScheduleWindow(this);
        connect(schedule_, &ScheduleWindow::AngleChosen, this, [this](const QString& angle) {
            // Runs the change handlers as typing would: the session takes the angle and the slider
            // follows, but the gear is not solved until "Go".
            ui_->EdLa_ang->setText(angle);
            ui_->EdLa_ang->setCursorPosition(0); // the box shows the angle's first digits
            raise();
            activateWindow();
        });
    }
    // Set on each click, because another engine may have been shown since the window was made.
    schedule_->SetEngine(shownEngine_);
    schedule_->show();
    schedule_->raise();
    schedule_->activateWindow();
}

void TResultForm::LabelChanged(ResultLabel label, const std::string& text)
{
    // Text for a label the form does not have is dropped without a message.
    if (QLabel* l = LabelNamed(LabelName(label))) {
        l->setText(QString::fromLocal8Bit(text.c_str()));
        l->adjustSize();
    }
}

void TResultForm::DrawOval(const ResultsSession&) { DrawOvalDiagram(); }

} // namespace kestrow::gui
