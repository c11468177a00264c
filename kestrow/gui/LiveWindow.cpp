/*
 * Lets the user change an engine's dimensions by slider or typed value and shows the oval, the
 * valve events and a cut-off chart for them. The model holds the dimensions and the window holds
 * the angle; a handler changes one of these, then calls the Show methods that depend on it.
 * ShowFrame follows each change, also during a drag, while the fine scan waits until the slider is
 * let go. The frame worked out at opening is kept for comparison in the chart.
 */
#include "LiveWindow.h"

#include "Canvas.h"
#include "DimensionFields.h"
#include "Fonts.h"
#include "LiveReverser.h"
#include "FormBase.h"
#include "NumFmt.h"
#include "PlotScale.h"
#include "QtUserInterface.h"
#include "ResultCaptions.h"
#include "ResultsForm.h"
#include "ReverserSlider.h"
#include "WindowPlace.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <thread>

namespace kestrow::gui {

using namespace plat::colors;

namespace {

// The window's layout, in pixels (the forms' font of 10 pixels); it fits a
// screen of 853 x 683 (1280 x 1024 at 150 %) with its frame.
constexpr int WindowWidth = 828, Margin = 8;
constexpr int RowTop = 60, RowHeight = 22;
constexpr int LabelWidth = 172, SliderX = 180, SliderWidth = 120, BoxX = 304, BoxWidth = 60;
constexpr int RightX = 376;
constexpr int OvalWidth = 280, OvalHeight = 183; // the results form's picture
// The chart sets the window's width: RightX + ChartWidth + Margin = 376 + 444 + 8 = 828.
constexpr int ChartWidth = 444, ChartHeight = 240;
// Worked out, the captions start at 376 + 280 + 8 = 664, the back column at 738 and the front
// column at 780.
constexpr int EventLabelX = RightX + OvalWidth + 8, BackX = EventLabelX + 74, FrontX = BackX + 42;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString Number(double v) { return Text(plat::FormatGeneral(v, 4, plat::LocaleDecimalSeparator())); }

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The rows of the events table: its caption and the labels' names of the
// back and front ends.
struct EventRow {
    const char* caption;
    const char* back;
    const char* front;
};
// The label names are also the keys of events_, by which ShowFrame finds the labels it fills; a
// name changed here must be changed there too.
const EventRow EventRows[] = {
    {"Admission", "AdmB", "AdmF"}, {"Cut off", "CoB", "CoF"},       {"Exhaust", "ExB", "ExF"},
    {"Compression", "CpB", "CpF"}, {"Lead (in)", "LeadB", "LeadF"}, {"Port open (in)", "PopB", "PopF"},
};

} // namespace

// Builds the left half, then the right, and last fills both from the model. hardware_concurrency()
// may return 0 when the number is not known, so the count is held between 1 and 4: 0 gives 1, 2
// gives 2 and 16 gives 4.
LiveWindow::LiveWindow(const shed::KestrowEngine& engine, double angleDeg, plat::IUserInterface& ui, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(ui), model_(engine),
      sideBySide_(plat::SideBySide(static_cast<int>(std::max(1u, std::min(4u, std::thread::hardware_concurrency())))))
{
    setObjectName("LiveWindow");
    // Closing deletes the window, so it has to be made with new, and a pointer to it is no longer
    // valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("LIVE DIMENSIONS");
    SetFace(this, clBtnFace, 10);

    // The reverser angle: as given, else half way to fore full gear.
    angle_ = std::isfinite(angleDeg) ? angleDeg : std::round(model_.RangeHigh() / 2 * 10) / 10;

    auto* name = MakeLabel(this, "ENGINE: " + QString::fromLatin1(shed::NameText(engine.Name).c_str()), Margin, Margin,
                           "LbLiveEngine");
    name->setFont(plat::FormFont(11, true));
    name->adjustSize();
    MakeLabel(this, "Each dimension within 15 % of its value; the gear follows the sliders.", Margin, 24);
    MakeLabel(this, "Lifting-arm angle (deg.)", Margin, 44);
    angleBox_ = new QLineEdit(Number(angle_), this);
    angleBox_->setObjectName("EdLiveAngle");
    angleBox_->setGeometry(150, 40, 60, 19);
    SetEditFace(angleBox_);
    connect(angleBox_, &QLineEdit::editingFinished, this, [this] { plat::RunHandler(ui_, [this] { AngleTyped(); }); });

    // A row for each dimension: the form's label and unit, the slider, the box.
    const auto& dims = model_.Dimensions();
    // rows_ is filled in the order of Dimensions(), so one index serves for both; the handlers and
    // the lookups by field rely on that. Row 0 lies at y = 60, row 3 at 60 + 3 * 22 = 126.
    for (std::size_t i = 0; i < dims.size(); ++i) {
        const live::LiveDimension& d = dims[i];
        const int y = RowTop + static_cast<int>(i) * RowHeight;
        // A label that already holds its unit in brackets stays as it is; otherwise the unit is
        // added, so "Lap" with the unit "in" becomes "Lap (in)".
        const QString label =
            Text(d.label).contains("(" + Text(d.unit) + ")") ? Text(d.label) : Text(d.label + " (" + d.unit + ")");
        Row r{new QLabel(label, this), new QSlider(Qt::Horizontal, this), new QLineEdit(this)};
        r.label->setObjectName(Text("LbLive" + d.field));
        r.label->setGeometry(Margin, y + 2, LabelWidth - 4, 16);
        r.label->setToolTip(Text(d.field + " from " + plat::FormatGeneral(d.lower, 4) + " to " +
                                 plat::FormatGeneral(d.upper, 4) + " " + d.unit + ", as opened " +
                                 plat::FormatGeneral(d.stored, 4)));
        r.slider->setObjectName(Text("SlLive" + d.field));
        r.slider->setGeometry(SliderX, y, SliderWidth, 20);
        r.slider->setRange(0, live::SliderPositions);
        r.slider->setSingleStep(1);
        r.slider->setPageStep(live::SliderPositions / 20);
        r.box->setObjectName(Text("EdLive" + d.field));
        r.box->setGeometry(BoxX, y, BoxWidth, 19);
        SetEditFace(r.box);
        // The index is captured by value, because the handler runs long after the loop variable is
        // gone.
        connect(r.slider, &QSlider::valueChanged, this,
                [this, i](int position) { plat::RunHandler(ui_, [&] { SliderMoved(i, position); }); });
        connect(r.slider, &QSlider::sliderReleased, this,
                [this] { plat::RunHandler(ui_, [this] { SliderReleased(); }); });
        connect(r.box, &QLineEdit::editingFinished, this, [this, i] { plat::RunHandler(ui_, [&] { ValueTyped(i); }); });
        rows_.push_back(r);
    }

    // All that lies under the rows moves with their number: ten dimensions give 60 + 10 * 22 + 6 =
    // 286.
    const int below = RowTop + static_cast<int>(dims.size()) * RowHeight + 6;
    fineLabel_ = new QLabel(this);
    fineLabel_->setObjectName("LbFineScan");
    fineLabel_->setWordWrap(true);
    fineLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fineLabel_->setGeometry(Margin, below, BoxX + BoxWidth - Margin, 40);
    rangeLabel_ = new QLabel(this);
    rangeLabel_->setObjectName("LbWorkingRange");
    rangeLabel_->setWordWrap(true);
    rangeLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rangeLabel_->setGeometry(Margin, below + 44, BoxX + BoxWidth - Margin, 40);
    QString range = "Working range " + Number(model_.RangeLow()) + " to " + Number(model_.RangeHigh()) +
                    " deg (of the engine as opened), cut-offs every 2 deg.";
    if (!model_.RangeNote().empty())
        range += " " + Text(model_.RangeNote());
    rangeLabel_->setText(range);

    const int buttons = below + 90;
    auto* copy = new QPushButton("Copy to form", this);
    copy->setObjectName("BtCopyToForm");
    copy->setGeometry(Margin, buttons, 90, 22);
    copy->setToolTip("The values into the data-entry form's boxes; SAVE there stores them");
    auto* reset = new QPushButton("Reset", this);
    reset->setObjectName("BtReset");
    reset->setGeometry(Margin + 96, buttons, 70, 22);
    reset->setToolTip("Every dimension back to its value when the window was opened");
    auto* help = new QPushButton("Help", this);
    help->setObjectName("BtLiveHelp");
    help->setGeometry(Margin + 172, buttons, 70, 22);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("BtLiveClose");
    close->setGeometry(BoxX + BoxWidth - 70, buttons, 70, 22);
    connect(copy, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtCopyClick(); }); });
    connect(reset, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtResetClick(); }); });
    connect(help, &QPushButton::clicked, this, [this] {
        // The owner may leave this callback unset; the button then does nothing.
        if (ShowHelp)
            ShowHelp();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The right: the oval with the events beside it, the status, the chart.
    MakeLabel(this, "Oval diagram at the lifting-arm angle", RightX, Margin, "LbLiveOval");
    oval_ = new plat::ImageBox(OvalWidth, OvalHeight, clWhite, this);
    oval_->setObjectName("LiveOval");
    oval_->move(RightX, 26);
    // ShowFrame shows this mark as long as the present values give no usable frame and the picture
    // is therefore an older one.
    notCurrent_ = new NotCurrentMark(oval_);
    MakeLabel(this, "VALVE EVENTS (%)", EventLabelX, 26);
    MakeLabel(this, "Back", BackX, 42);
    MakeLabel(this, "Front", FrontX, 42);
    int y = 58;
    for (const EventRow& r : EventRows) {
        MakeLabel(this, r.caption, EventLabelX, y);
        // The labels start empty and stay so until the first usable frame.
        events_[r.back] = MakeLabel(this, "", BackX, y, r.back);
        events_[r.front] = MakeLabel(this, "", FrontX, y, r.front);
        y += 15;
    }
    MakeLabel(this, "Die defl. (in)", EventLabelX, y);
    events_["DieDef"] = MakeLabel(this, "", BackX, y, "DieDef");

    status_ = new QLabel(this);
    status_->setObjectName("LbLiveDimStatus");
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setGeometry(RightX, 26 + OvalHeight + 4, ChartWidth, 28);
    QPalette red = status_->palette();
    red.setColor(QPalette::WindowText, clRed);
    status_->setPalette(red);

    // QRect::bottom() is y + height - 1, here 213 + 28 - 1 = 240, so the chart starts at 259 and
    // its caption at 244, clear of the status text.
    const int chartTop = status_->geometry().bottom() + 19;
    MakeLabel(this, "Cut-off (% of stroke) against lifting-arm angle (deg.): front blue, back red; pale: as opened",
              RightX, chartTop - 15, "LbLiveChart");
    chart_ = new plat::ImageBox(ChartWidth, ChartHeight, clWhite, this);
    chart_->setObjectName("LiveChart");
    chart_->move(RightX, chartTop);

    // The taller half sets the height. The chart ends at 259 + 240 = 499; the left half passes it
    // from fifteen dimensions on, with 60 + 15 * 22 + 6 + 90 + 22 = 508.
    setFixedSize(WindowWidth, std::max(buttons + 22, chartTop + ChartHeight) + Margin);
    move(60, 40);
    plat::KeepOnScreen(*this);

    // Has to come before ShowFrame, which draws the chart with this frame as the pale curves. It
    // is not worked out again later, so it goes on showing the engine as opened.
    storedFrame_ = model_.Frame(angle_, sideBySide_);
    ShowValues();
    ShowFrame();
    ShowFineScan();
}

LiveWindow::~LiveWindow() = default;

// Gives null for a field that is not among the model's dimensions.
QSlider* LiveWindow::SliderOf(const std::string& field) const
{
    const auto& dims = model_.Dimensions();
    for (std::size_t i = 0; i < dims.size(); ++i)
        if (dims[i].field == field)
            return rows_[i].slider;
    return nullptr;
}

QLineEdit* LiveWindow::BoxOf(const std::string& field) const
{
    const auto& dims = model_.Dimensions();
    for (std::size_t i = 0; i < dims.size(); ++i)
        if (dims[i].field == field)
            return rows_[i].box;
    return nullptr;
}

// The text is empty for an unknown name, but also for a known label that no usable frame has
// filled yet.
QString LiveWindow::EventText(const char* name) const
{
    const auto it = events_.find(name);
    return it == events_.end() ? QString() : it->second->text();
}

void LiveWindow::ShowValues()
{
    const char separator = plat::LocaleDecimalSeparator();
    const auto& dims = model_.Dimensions();
    for (std::size_t i = 0; i < dims.size(); ++i) {
        // Without the block, setValue would run SliderMoved, which writes the value of the whole
        // slider position back into the model and so replaces a typed value lying between two
        // positions.
        const QSignalBlocker quiet(rows_[i].slider);
        rows_[i].slider->setValue(model_.PositionOf(i));
        rows_[i].box->setText(Text(DimensionText(dims[i].value, separator)));
        // setText leaves the cursor at the end, which would scroll a text too long for the box to
        // its last digits; this shows the first ones.
        rows_[i].box->setCursorPosition(0);
    }
}

// Runs at each step of a drag. The box is written from the model and not from the position, so it
// shows the value in use. The slider itself is left alone, as it already stands where the user put
// it.
void LiveWindow::SliderMoved(std::size_t i, int position)
{
    model_.SetValue(i, model_.ValueAt(i, position));
    rows_[i].box->setText(Text(DimensionText(model_.Dimensions()[i].value, plat::LocaleDecimalSeparator())));
    rows_[i].box->setCursorPosition(0);
    ShowFrame();
    // A move by the keys or a click beside the thumb is a release at once.
    if (!rows_[i].slider->isSliderDown())
        ShowFineScan();
}

// SliderMoved has already drawn the frame of the last position, so only the fine scan is due.
void LiveWindow::SliderReleased() { ShowFineScan(); }

// The box is rewritten from the model afterwards, so it shows the value in use and not the text as
// typed; the slider moves to the position that goes with it.
void LiveWindow::ValueTyped(std::size_t i)
{
    const double typed = plat::StrToFloat(rows_[i].box->text().toStdString(), plat::LocaleDecimalSeparator());
    model_.SetValue(i, typed);
    ShowValues();
    ShowFrame();
    ShowFineScan();
}

// The angle is checked before angle_ changes, so a refused one leaves the frame and its angle in
// step. Only ShowFrame follows, because neither the dimensions nor the fine scan take the angle.
void LiveWindow::AngleTyped()
{
    const double typed = plat::StrToFloat(angleBox_->text().toStdString(), plat::LocaleDecimalSeparator());
    // A comparison with a value that is not a number is false, so the limit alone would let it
    // through.
    if (!std::isfinite(typed) || std::fabs(typed) > live::RangeLimitDeg)
        throw plat::EConvertError("The lifting-arm angle must lie between -90 and 90 deg.");
    if (typed == angle_)
        return;
    angle_ = typed;
    ShowFrame();
}

// Passes the engine with its present values and the ids of all the model's dimensions, moved or
// not.
void LiveWindow::BtCopyClick()
{
    std::vector<shed::KestrowField> fields;
    for (const live::LiveDimension& d : model_.Dimensions())
        fields.push_back(d.id);
    if (CopyToForm)
        CopyToForm(model_.Engine(), fields);
}

// The angle is not part of the reset. ShowValues sets the sliders with their signals blocked, so
// the frame and the fine scan have to be asked for here.
void LiveWindow::BtResetClick()
{
    model_.Reset();
    ShowValues();
    ShowFrame();
    ShowFineScan();
}

// Works out the frame of the present dimensions and angle, then shows it. If it is not usable, the
// oval and the events keep the last usable figures, and the mark and the red status text say so.
// The chart is redrawn in either case, since it spans a range of angles and leaves out those
// without a cut-off.
void LiveWindow::ShowFrame()
{
    frame_ = model_.Frame(angle_, sideBySide_);
    ++frames_;
    status_->setText(frame_.usable ? QString()
                                   : "Not current: at " + Number(angle_) + " deg " + Text(frame_.status) +
                                         ". The oval and events are of the last values that assembled.");
    status_->setToolTip(status_->text());
    notCurrent_->setVisible(!frame_.usable);
    if (frame_.usable) {
        DrawOval();
        const RevolutionFigures& r = frame_.figures.revolution;
        // The order has to be that of the found and percent arrays, front end first: index 0 fills
        // "CpF" and index 5 "AdmB".
        const char* names[EventCount] = {"CpF", "AdmF", "CoF", "ExF", "CpB", "AdmB", "CoB", "ExB"};
        for (int j = 0; j < EventCount; ++j)
            events_[names[j]]->setText(r.events.found[j] ? Number(r.events.percent[j]) : "none");
        events_["LeadB"]->setText(Number(r.leadBack));
        events_["LeadF"]->setText(Number(r.leadFront));
        events_["PopB"]->setText(Number(r.portOpeningBack));
        events_["PopF"]->setText(Number(r.portOpeningFront));
        // Only the size of the deflection is shown; its sign is dropped.
        events_["DieDef"]->setText(Number(std::fabs(frame_.figures.dieDeflection)));
        // No layout manages these labels, and they were sized for an empty or an earlier text; a
        // longer one would be cut off.
        for (auto& [n, l] : events_)
            l->adjustSize();
    }
    DrawChart();
}

// Depends on the dimensions alone, so it follows a change of these and not one of the angle. The
// tooltip repeats the text in case it does not fit the label's fixed height.
void LiveWindow::ShowFineScan()
{
    fine_ = model_.FineScan(sideBySide_);
    fineLabel_->setText(Text(fine_.text));
    fineLabel_->setToolTip(fineLabel_->text());
}

void LiveWindow::DrawOval()
{
    plat::Canvas& c = oval_->GetCanvas();
    // The canvas is used again for each frame, so the old picture is wiped and the pen and brush
    // go back to their defaults before drawing.
    c.FillAll(clWhite);
    c.pen = {};
    c.brush = {};
    const OvalDiagram& o = frame_.oval;
    DrawOvalDiagram(c, o.levels, [&o](int i) { return QPointF(o.curve[i].x, o.curve[i].y); });
    oval_->Changed();
}

void LiveWindow::DrawChart()
{
    DrawCutoffChart(chart_->Image(), frame_, &storedFrame_, model_.RangeLow(), model_.RangeHigh(), angle_);
    chart_->Changed();
}

// Fits the chart to the size of the image given. `before` may be null, and the pale curves are
// then left out. Later strokes cover earlier ones, so the order is grid, border, pale curves,
// present curves and last the angle mark.
void DrawCutoffChart(QImage& image, const live::DimensionFrame& now, const live::DimensionFrame* before, double low,
                     double high, double markAngle)
{
    image.fill(clWhite);
    QPainter p(&image);
    p.setFont(plat::FormFont(10));
    const QFontMetrics fm(p.font());
    // The plot area, with room for the scales.
    const QRect area(34, 8, image.width() - 34 - 10, image.height() - 8 - 2 * fm.height() - 4);
    // X divides by high - low, so an empty or reversed range is made one degree wide: 20 to 20
    // becomes 20 to 21.
    if (!(high > low))
        high = low + 1;
    // In a picture 444 wide the area is 400 wide and starts at 34; with a range of -20 to 20, 10
    // deg lies at 34 + 30 / 40 * 400 = 334. Y counts from the bottom, since pixel rows grow
    // downward.
    const auto X = [&](double deg) { return area.left() + (deg - low) / (high - low) * area.width(); };
    const auto Y = [&](double pct) { return area.bottom() - pct / 100 * area.height(); };

    // Grid and scales: every 20 % up, round steps of the angle across.
    p.setPen(QPen(QColor(210, 210, 210), 1));
    for (int pct = 0; pct <= 100; pct += 20) {
        p.drawLine(QPointF(area.left(), Y(pct)), QPointF(area.right(), Y(pct)));
        // Text is drawn in the pen's colour, so the pen turns black for the figure and grey again
        // for the next line.
        p.setPen(clBlack);
        const QString t = QString::number(pct);
        p.drawText(QPointF(area.left() - 4 - fm.horizontalAdvance(t), Y(pct) + fm.ascent() / 2.0 - 1), t);
        p.setPen(QPen(QColor(210, 210, 210), 1));
    }
    const double step = plat::TickStep(high - low, 8);
    // Starts at the first multiple of the step not below low: -23 with a step of 5 gives
    // ceil(-4.6) * 5 = -20. The small allowance keeps the last tick when the repeated sums land
    // just above high.
    for (double a = std::ceil(low / step) * step; a <= high + 1e-9; a += step) {
        p.setPen(QPen(QColor(210, 210, 210), 1));
        p.drawLine(QPointF(X(a), area.top()), QPointF(X(a), area.bottom()));
        p.setPen(clBlack);
        // Repeated sums may miss zero by a tiny remainder, which would otherwise be written out as
        // a long odd figure.
        const QString t = QString::fromStdString(plat::FormatGeneral(std::fabs(a) < 1e-9 ? 0 : a, 4));
        p.drawText(QPointF(X(a) - fm.horizontalAdvance(t) / 2.0, area.bottom() + 2 + fm.ascent()), t);
    }
    p.setPen(clBlack);
    p.drawRect(area);
    const QString axis = "back gear  <  lifting-arm angle (deg.)  >  fore gear";
    p.drawText(QPointF(area.center().x() - fm.horizontalAdvance(axis) / 2.0, image.height() - 3), axis);

    // The curves: a line between neighbouring angles that both cut off.
    const auto curve = [&](const live::DimensionFrame& f, bool front, const QPen& pen) {
        p.setPen(pen);
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an
        // empty list; a single sample draws nothing.
        for (std::size_t i = 0; i + 1 < f.cutoffs.size(); ++i) {
            const live::CutoffSample& a = f.cutoffs[i];
            const live::CutoffSample& b = f.cutoffs[i + 1];
            const bool ha = front ? a.hasFront : a.hasBack, hb = front ? b.hasFront : b.hasBack;
            // A sample without a cut-off breaks the line on both its sides: with samples at 10, 12
            // and 14 deg and none found at 12, nothing is drawn from 10 to 14.
            if (!ha || !hb)
                continue;
            p.drawLine(QPointF(X(a.angleDeg), Y(front ? a.front : a.back)),
                       QPointF(X(b.angleDeg), Y(front ? b.front : b.back)));
        }
    };
    // Drawn first and thinner, so that the present curves stay visible where the two coincide.
    if (before) {
        curve(*before, true, QPen(QColor(150, 170, 235), 1));
        curve(*before, false, QPen(QColor(235, 160, 160), 1));
    }
    curve(now, true, QPen(clBlue, 2));
    curve(now, false, QPen(clRed, 2));

    // The reverser angle.
    if (markAngle >= low && markAngle <= high) {
        p.setPen(QPen(clBlack, 1, Qt::DotLine));
        p.drawLine(QPointF(X(markAngle), area.top()), QPointF(X(markAngle), area.bottom()));
    }
}

} // namespace kestrow::gui
