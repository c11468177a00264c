#include "ResultsForm.h"

#include "AnimaForm.h"
#include "QtUserInterface.h"
#include "ChartExport.h"
#include "ScheduleWindow.h"
#include "StudyTable.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

namespace {

constexpr int OvalPictureWidth = 280, OvalPictureHeight = 183;

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    plat::Place(b, l, t, w, h);
    return b;
}

} // namespace

OvalMarker::OvalMarker(QWidget* picture) : QWidget(picture)
{
    setObjectName("OvalMarker");
    setGeometry(picture->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRect OvalMarker::Area() const
{
    // The disc's pixels and one more all round.
    return QRect(centre_.x() - radius_ - 1, centre_.y() - radius_ - 1, 2 * radius_ + 3, 2 * radius_ + 3);
}

void OvalMarker::ShowAt(QPoint centre, int radius)
{
    if (shown_ && centre == centre_ && radius == radius_)
        return;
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
    shown_ = false;
    update(Area());
}

void OvalMarker::HoldBack(bool held)
{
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
    : QWidget(parent, Qt::Window), context_(context), link_(context.ui)
{
    setObjectName("ResultForm");
    setWindowTitle("RESULTS");
    SetFace(this, clBtnFace, 10);
    move(12, 76);
    setFixedSize(602, 338);
    plat::KeepOnScreen(*this);
    setEnabled(false); // created disabled; the data-entry form enables it

    const QFont bold11 = plat::FormFont(11, true);
    const QFont small = font();

    plat::MakeBevel(this, 7, 0, 540, 66);
    plat::MakeBevel(this, 7, 78, 234, 111);
    plat::MakeBevel(this, 7, 299, 260, 27);

    plat::MakeLabel(this, "In mid-gear the lifting arm points", 20, 13, small);
    plat::MakeLabel(this, "Set Lifting arm angle", 20, 26, small);
    plat::MakeLabel(this, "relative to mid-gear", 124, 26, bold11);
    plat::MakeLabel(this, "(Positive  downwards)", 241, 26, small);
    plat::MakeLabel(this, "This corresponds to a die deflection, with engine on dead centres,  of   ", 20, 46, small);
    plat::MakeLabel(this, "Lifting  Arm  Angle", 358, 0, small);
    plat::MakeLabel(this, "ENGINE: ", 182, 0, bold11);
    plat::MakeLabel(this, "VALVE  EVENTS  (%)", 65, 85, small);
    plat::MakeLabel(this, "Back", 117, 98, small);
    plat::MakeLabel(this, "Front", 182, 98, small);
    const char* rows[] = {"Admission", "Cut off", "Exhaust", "Compression", "Lead"};
    for (int i = 0; i < 5; ++i)
        plat::MakeLabel(this, rows[i], 13, 117 + 13 * i, small);
    plat::MakeLabel(this, "Max. port", 13, 195, small);
    plat::MakeLabel(this, "opening", 13, 208, small);
    plat::MakeLabel(this, "deg.", 215, 228, small);
    plat::MakeLabel(this, "deg.", 215, 241, small);
    plat::MakeLabel(this, "deg.", 215, 254, small);
    plat::MakeLabel(this, "Minimum angle of link (anticlock.)", 13, 241, small);
    plat::MakeLabel(this, "Maximum angle of link(clock.)", 13, 254, small);
    plat::MakeLabel(this, "Length of eccentric rod  =  ", 13, 267, small);
    plat::MakeLabel(this, "Length of return crank     =", 13, 280, small);
    plat::MakeLabel(this, "NOTE: ", 13, 306, small);
    plat::MakeLabel(this, "Lap line _______", 65, 306, plat::FormFont(11), clLime);
    plat::MakeLabel(this, "Port line _______", 169, 306, plat::FormFont(11), clFuchsia);
    plat::MakeLabel(this, "VALVE", 267, 156, small);
    plat::MakeLabel(this, "Front", 273, 72, small);
    plat::MakeLabel(this, "Back", 273, 254, small);
    plat::MakeLabel(this, "PISTON", 423, 267, small);
    plat::MakeLabel(this, "Back", 299, 267, small);
    plat::MakeLabel(this, "Front", 566, 267, small);

    LbName = plat::MakeLabel(this, "", 234, 0, bold11, clRed);
    LbName->setObjectName("LbName");
    Figure("LbMid_deg", 176, 13);
    Figure("LbDieDef", 364, 46);
    Figure("LbEccRod", 182, 267);
    Figure("LbRetcrank", 182, 280);
    Figure("LbAngleText", 13, 228);
    Figure("LbAngle", 182, 228);
    Figure("LbLinkmin", 182, 241);
    Figure("LbLinkmax", 182, 254);
    const char* back[] = {"LbAdmB", "LbCoB", "LbExB", "LbCpB", "LbLeadB"};
    const char* front[] = {"LbAdmF", "LbCoF", "LbExF", "LbCpF", "LbLeadF"};
    for (int i = 0; i < 5; ++i) {
        Figure(back[i], 117, 117 + 13 * i);
        Figure(front[i], 182, 117 + 13 * i);
    }
    Figure("LbPopB", 117, 202);
    Figure("LbPopF", 182, 202);

    EdLa_ang = new QLineEdit(this);
    EdLa_ang->setObjectName("EdLa_ang");
    SetEditFace(EdLa_ang);
    plat::Place(EdLa_ang, 371, 20, 65, 21);
    BtGo = Button(this, "BtGo", "Go", 475, 7, 60, 20);
    BtAnima = Button(this, "BtAnima", "Animate", 475, 39, 60, 20);
    BtAnima->setEnabled(false);
    BtClear = Button(this, "BtClear", "CLEAR  FORM", 312, 299, 85, 20);
    BtPrint = Button(this, "BtPrint", "PRINT FORM", 494, 286, 85, 20);
    BtClose = Button(this, "BtClose", "CLOSE", 494, 312, 85, 20);
    BtSchedule = Button(this, "BtSchedule", "Schedule", 403, 299, 85, 20);

    Oval = new plat::ImageBox(OvalPictureWidth, OvalPictureHeight, clWhite, this);
    Oval->setObjectName("Oval");
    plat::Place(Oval, 306, 78, OvalPictureWidth, OvalPictureHeight);
    marker_ = new OvalMarker(Oval);

    ::study::gui::AddExportMenu(
        Oval, [this](const QString& path, QString& problem) { return SaveOvalPicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveOvalData(path, problem); });

    setTabOrder(EdLa_ang, BtGo);
    setTabOrder(BtGo, BtAnima);
    setTabOrder(BtAnima, BtClear);
    setTabOrder(BtClear, BtPrint);
    setTabOrder(BtPrint, BtClose);
    setTabOrder(BtClose, BtSchedule);

    const auto handler = [this](void (TResultForm::*h)()) {
        return [this, h] { plat::RunHandler(context_.ui, [&] { (this->*h)(); }); };
    };
    connect(EdLa_ang, &QLineEdit::textChanged, this, handler(&TResultForm::EdLa_angChange));
    connect(BtGo, &QPushButton::clicked, this, handler(&TResultForm::BtGoClick));
    connect(BtAnima, &QPushButton::clicked, this, handler(&TResultForm::BtAnimaClick));
    connect(BtClear, &QPushButton::clicked, this, handler(&TResultForm::BtClearClick));
    connect(BtClose, &QPushButton::clicked, this, handler(&TResultForm::BtCloseClick));
    connect(BtPrint, &QPushButton::clicked, this, handler(&TResultForm::BtPrintClick));
    connect(BtSchedule, &QPushButton::clicked, this, handler(&TResultForm::BtScheduleClick));

    link_.OnLabel = [this](const char* name, const std::string& text) {
        if (QLabel* l = LabelNamed(name)) {
            l->setText(QString::fromLocal8Bit(text.c_str()));
            l->adjustSize();
        }
    };
    link_.OnDrawOval = [this] { DrawOvalDiagram(); };
}

QLabel* TResultForm::Figure(const char* name, int left, int top)
{
    QLabel* l = plat::MakeLabel(this, "", left, top, font());
    l->setObjectName(name);
    labels_[name] = l;
    return l;
}

QLabel* TResultForm::LabelNamed(const std::string& name) const
{
    const auto it = labels_.find(name);
    return it == labels_.end() ? nullptr : it->second;
}

void TResultForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        plat::RunHandler(context_.ui, [this] { FormShow(); });
}

void TResultForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && context_.group.Activated(this))
        plat::RunHandler(context_.ui, [this] { FormActivate(); });
}

void TResultForm::FormShow()
{
    // A long name is set narrower so that it ends before "Lifting  Arm  Angle".
    engineName_ = EngineName ? EngineName().left(shed::BoxChars) : QString();
    plat::FitLabel(LbName, engineName_, plat::FormFont(11, true), 358 - 234 - 3);
    LbName->adjustSize();
}

void TResultForm::FormActivate()
{
    if (AnimaForm)
        AnimaForm->close();
}

void TResultForm::SyncButtons()
{
    BtGo->setEnabled(link_.GoEnabled());
    BtAnima->setEnabled(link_.AnimateEnabled());
}

void TResultForm::EdLa_angChange()
{
    link_.AngleChanged(EdLa_ang->text().toStdString());
    SyncButtons();
}

void TResultForm::BtGoClick()
{
    marker_->Remove(); // it went round the oval of the last Go
    BtAnima->setEnabled(true);
    try {
        link_.Go(plat::LocaleDecimalSeparator());
    } catch (...) {
        SyncButtons();
        throw;
    }
    SyncButtons();
}

void TResultForm::BtAnimaClick()
{
    if (!AnimaForm)
        return;
    AnimaForm->update();
    AnimaForm->show();
    AnimaForm->raise();
    AnimaForm->activateWindow();
}

void TResultForm::BtClearClick() { ClearResults(); }

void TResultForm::BtCloseClick() { close(); }

void TResultForm::BtPrintClick()
{
    // The print shows the diagram: the animation's marker stays on the screen.
    struct HeldBack {
        OvalMarker& marker;
        explicit HeldBack(OvalMarker& m) : marker(m) { marker.HoldBack(true); }
        ~HeldBack() { marker.HoldBack(false); }
    } held(*marker_);
    plat::PrintFormOrOfferPdf(*this, context_.ui, context_.choosePdf);
}

void TResultForm::ShowEngine(const shed::KestrowEngine& engine)
{
    setEnabled(true);
    marker_->Remove();
    EdLa_ang->setText(QString());
    link_.ShowEngine(engine);
    shownEngine_ = engine;
    SyncButtons();
    show();
    raise();
    activateWindow();
}

void TResultForm::EnginePicked()
{
    if (schedule_ != nullptr)
        schedule_->close();
    BlankPicture();
    link_.EnginePicked();
    close();
    setEnabled(false);
    SyncButtons();
}

void TResultForm::BlankPicture()
{
    marker_->Remove();
    plat::Canvas& c = Oval->GetCanvas();
    c.FloodFill(Oval->Image().width() / 2, Oval->Image().height() / 2, clBlue);
    Oval->Changed();
}

void TResultForm::ClearResults()
{
    BlankPicture();
    link_.ClearResults();
}

void TResultForm::InitOvalFrame()
{
    w_ = Oval->Image().width();
    h_ = Oval->Image().height();
}

int TResultForm::OvalX(double x) const { return PixelOf(x * w_); }

int TResultForm::OvalY(double y) const { return PixelOf((1 - y) * h_); }

namespace {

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
    DrawOvalCurve(c, point);
}

void DrawOvalCurve(plat::Canvas& c, const OvalPointOf& point)
{
    c.pen.color = clRed;
    c.MoveTo(PixelX(c, point(0).x()), PixelY(c, point(0).y()));
    for (int i = 0; i < StepsPerRevolution; ++i)
        c.LineTo(PixelX(c, point(i).x()), PixelY(c, point(i).y()));
}

QPointF TResultForm::OvalPoint(int step) const { return {link_.OvalX(step), link_.OvalY(step)}; }

void TResultForm::DrawOvalDiagram()
{
    InitOvalFrame();
    ::kestrow::gui::DrawOvalDiagram(Oval->GetCanvas(), link_.Lines(), [this](int i) { return OvalPoint(i); });
    Oval->Changed();
}

void TResultForm::ShowMarker(int step, int radius)
{
    marker_->ShowAt({OvalX(link_.OvalX(step)), OvalY(link_.OvalY(step))}, radius);
}

bool SaveOvalPictureFile(const ResultsSession& session, const std::string& path, std::string& problem)
{
    // A picture as the form's starts, without a window.
    QImage image(OvalPictureWidth, OvalPictureHeight, QImage::Format_RGB32);
    plat::Canvas canvas(image);
    canvas.FillAll(clWhite);
    DrawOvalDiagram(canvas, session.Levels(), [&session](int i) {
        const auto p = session.OvalCurvePoint(i);
        return QPointF(p.x, p.y);
    });
    QString why;
    if (!::study::gui::SaveCanvasPicture(canvas, "Oval diagram", QString::fromStdString(path), why)) {
        problem = why.toStdString();
        return false;
    }
    return true;
}

bool TResultForm::SaveOvalPicture(const QString& path, QString& problem) const
{
    return ::study::gui::SaveCanvasPicture(Oval->GetCanvas(), "Oval diagram " + engineName_, path, problem);
}

bool TResultForm::SaveOvalData(const QString& path, QString& problem) const
{
    if (!link_.HasSweep()) {
        problem = "There is no oval diagram to save: press Go first.";
        return false;
    }
    ::study::StudyTable table({{"step", "-"},
                             {"crank_angle_deg", "deg"},
                             {"piston_from_mid_stroke_in", "in"},
                             {"valve_travel_in", "in"},
                             {"diagram_x", "0..1"},
                             {"diagram_y", "0..1"}});
    for (int i = 0; i < StepsPerRevolution; ++i)
        table.AddRow({i, 360.0 * i / StepsPerRevolution, link_.Piston(i), link_.Travel(i), link_.OvalX(i),
                      link_.OvalY(i)});
    std::string error;
    if (!::study::WriteCsvFile(table, path.toStdString(), error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

void TResultForm::BtScheduleClick()
{
    if (schedule_ == nullptr) {
        schedule_ = new ScheduleWindow(this);
        connect(schedule_, &ScheduleWindow::AngleChosen, this, [this](const QString& angle) {
            EdLa_ang->setText(angle);
            EdLa_ang->setCursorPosition(0); // the box shows the angle's first digits
            raise();
            activateWindow();
        });
    }
    schedule_->SetEngine(shownEngine_);
    schedule_->show();
    schedule_->raise();
    schedule_->activateWindow();
}

} // namespace kestrow::gui
