/*
 * Turns drawn runs into figures that can be saved, and writes their numbers as CSV. CardFigure,
 * PressureFigure and FilmFigure fill a plat::Figure the same way: title, plot size, a paint
 * function from PaintRuns, scales, then the key. PaintRuns and KeyOfRuns both take the line style
 * from RunStyle by a run's index in the vector, which keeps curves and key in step. The scales
 * repeat the ranges of the frames in Plots.cpp and must change with them. Dialogs, menus and
 * buttons are passed on to plat::charts.
 */
#include "PlotExport.h"

#include "ChartExport.h"
#include "Plots.h"
#include "StudyTable.h"
#include "NumFmt.h"
#include "PlotScale.h"
#include "QtUserInterface.h"
#include "Units.h"

#include <QPainter>
#include <iterator>
#include <memory>
#include <optional>

#include <QImage>

#include <string>

namespace prenmoor::gui {

namespace c = plat::colors;

// The index wraps round the five styles: 4 gives DashDotDot and 5 gives Solid again, so any number
// of runs is accepted and the sixth shares the first one's style.
plat::PenStyle RunStyle(std::size_t i)
{
    constexpr plat::PenStyle styles[] = {plat::PenStyle::Solid, plat::PenStyle::Dash, plat::PenStyle::Dot,
                                         plat::PenStyle::DashDot, plat::PenStyle::DashDotDot};
    return styles[i % std::size(styles)];
}

QString SuggestedName(const QString& what, const QString& runs)
{
    // RunNames joins runs with "; ", so semicolons become spaces here and simplified() then closes
    // up the double spaces. With no runs, `what` stands alone.
    return plat::FileNamePart(runs.isEmpty() ? what : what + " " + runs).replace(';', ' ').simplified();
}

namespace {

// A plot drawn afresh on a picture of `size` by `draw`, kept with its
// picture for as long as the figure is.
struct FreshPlot {
    // Must stay declared before the canvas: members are initialised in this order, and the canvas
    // is constructed on the image.
    QImage image;
    plat::Canvas canvas{image};
    explicit FreshPlot(QSize size) : image(size, QImage::Format_RGB32) { canvas.FillAll(c::clWhite); }
};

template <class Run, class Draw>
std::function<void(QPainter&)> PaintRuns(const std::vector<Run>& runs, const plat::Canvas& shown, Draw draw)
{
    // One run or none: the picture as the window shows it.
    if (runs.size() < 2)
        return plat::PaintCanvas(shown);
    // Shared, because std::function needs a copyable target: copies of the returned function hold
    // the one plot, which lives until the last of them is gone.
    auto plot = std::make_shared<FreshPlot>(shown.Image().size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        draw(plot->canvas, runs[i], RunStyle(i));
    return [plot](QPainter& p) { plat::PaintCanvas(plot->canvas)(p); };
}

// The title of a picture: what it shows and, for one run, the engine and
// speed ("Indicator card: Pacific 20x28, 40 mph").
template <class Run>
QString TitleOf(const QString& what, const std::vector<Run>& runs)
{
    // A plot drawn before any run has data of no run.
    if (runs.empty() || (runs.size() == 1 && runs.front().Run.empty()))
        return what;
    if (runs.size() == 1)
        return what + ": " + QString::fromStdString(runs.front().Run);
    return what + QString(": %1 runs, named in the key").arg(runs.size());
}

template <class Run>
void KeyOfRuns(plat::Figure& f, const std::vector<Run>& runs)
{
    // `i` counts unnamed runs too, though they get no line in the key. If run 1 of three has no
    // name, run 2 is still listed as Dot, the style PaintRuns drew it in.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].Run.empty())
            f.key.push_back({QString::fromStdString(runs[i].Run), {c::clBlack, 1, RunStyle(i)}});
}

void KeyOfEnds(plat::Figure& f)
{
    // These must match the pens in Plots.cpp, where all three plots draw the front end's curve
    // black and the back end's red.
    f.key.push_back({"Front end", {c::clBlack, 1, plat::PenStyle::Solid}});
    f.key.push_back({"Back end", {c::clRed, 1, plat::PenStyle::Solid}});
}

// The pressure ratio as gauge pressure, when every run has the same chest
// pressure: a scale on the right from 0 to `top` of the ratio.
template <class Run>
std::optional<plat::FigureAxis> PsigAxis(const std::vector<Run>& runs, double top)
{
    if (runs.empty() || runs.front().ChestMPa <= 0)
        return std::nullopt;
    // One scale can serve the picture only if a given ratio means the same pressure in all runs,
    // so any difference from the first run, compared exactly, leaves the axis out.
    for (const Run& r : runs)
        if (r.ChestMPa != runs.front().ChestMPa)
            return std::nullopt;
    plat::FigureAxis a;
    // Both ends are converted, since gauge pressure is not proportional to the ratio. With a chest
    // pressure of 1.5 MPa and `top` 1.2 the axis runs from the psig value of 0 MPa to that of 1.8
    // MPa.
    a.from = units::MPaToPsig(0);
    a.to = units::MPaToPsig(top * runs.front().ChestMPa);
    a.step = plat::TickStep(a.to - a.from, 6);
    a.title = "Pressure (psig)";
    return a;
}

} // namespace

plat::Figure CardFigure(const std::vector<TCardData>& runs, const plat::Canvas& shown)
{
    plat::Figure f;
    f.title = TitleOf("Indicator card", runs);
    f.plot = shown.Image().size();
    f.paint = PaintRuns(runs, shown, [](plat::Canvas& canvas, const TCardData& run, plat::PenStyle style) {
        DrawCard(canvas, run, style);
    });
    f.x = {0, 1, 0.1, "Piston position from the front dead centre (fraction of stroke)", {}};
    f.y = {0, 1.2, 0.2, "Pressure / steam-chest pressure", {}};
    f.y2 = PsigAxis(runs, 1.2);
    KeyOfEnds(f);
    f.key.push_back({"Steam chest and atmosphere", {c::clLime, 2, plat::PenStyle::Solid}});
    f.key.push_back({"Admission", {c::clLime, 1, plat::PenStyle::Solid}});
    f.key.push_back({"Cut-off", {c::clBlue, 1, plat::PenStyle::Solid}});
    f.key.push_back({"Exhaust", {c::clRed, 1, plat::PenStyle::Solid}});
    f.key.push_back({"Compression", {c::clGreen, 1, plat::PenStyle::Solid}});
    KeyOfRuns(f, runs);
    return f;
}

plat::Figure PressureFigure(const std::vector<TValvePlotData>& runs, const plat::Canvas& shown)
{
    plat::Figure f;
    f.title = TitleOf("Pressure near the dead centres", runs);
    f.plot = shown.Image().size();
    f.paint = PaintRuns(runs, shown, [](plat::Canvas& canvas, const TValvePlotData& run, plat::PenStyle style) {
        DrawPressurePlot(canvas, run, style);
    });
    f.x = {0, 0.1, 0.01, "Front end: piston position from its dead centre (fraction of stroke)", {}};
    // Runs backwards because DrawPressurePlot mirrors the back end: a piston 0.02 from its dead
    // centre is drawn at 0.08 of the front end's scale, which is 0.02 on this one.
    f.x2 = plat::FigureAxis{0.1, 0, 0.01, "Back end: piston position from its dead centre (fraction of stroke)", {}};
    f.y = {0, 1.5, 0.25, "Pressure / steam-chest pressure", {}};
    f.y2 = PsigAxis(runs, 1.5);
    KeyOfEnds(f);
    f.key.push_back({"Steam chest, atmosphere and admission", {c::clLime, 2, plat::PenStyle::Solid}});
    KeyOfRuns(f, runs);
    return f;
}

plat::Figure FilmFigure(const std::vector<TFilmPlotData>& runs, double topMm, const plat::Canvas& shown)
{
    plat::Figure f;
    f.title = TitleOf("Water film thickness", runs);
    f.plot = shown.Image().size();
    f.paint = PaintRuns(runs, shown, [topMm](plat::Canvas& canvas, const TFilmPlotData& run, plat::PenStyle style) {
        DrawFilmPlot(canvas, run, topMm, style);
    });
    // Out along the front end's stroke and back along the back end's.
    const auto stroke = [](double v) {
        // Folds the two strokes into a fraction of one: 0.75 stays 0.75, and 1.25 is labelled 0.75
        // again, as 2 - 1.25.
        return QString::fromStdString(plat::FormatGeneral(v <= 1 ? v : 2 - v, 3, plat::LocaleDecimalSeparator()));
    };
    f.x = {0, 2, 0.25, "Piston position (fraction of stroke): front end left of the middle, back end right", stroke};
    f.y = {0, topMm, plat::TickStep(topMm, 5), "Film thickness (mm)", {}};
    if (topMm != FilmDesignedTopMm)
        f.notes << QString("The scale goes up to %1 mm: the film is thicker than 0.1 mm.")
                       .arg(QString::fromStdString(plat::FormatGeneral(topMm, 3, plat::LocaleDecimalSeparator())));
    KeyOfEnds(f);
    KeyOfRuns(f, runs);
    return f;
}

bool SaveCurvesCsv(const QString& path, const TDegreeArray& frontX, const TDegreeArray& frontY,
                   const TDegreeArray& backX, const TDegreeArray& backY, const char* yName, const char* yUnit,
                   QString& problem)
{
    const std::string y = yName;
    plat::StudyTable table({{"crank_angle_deg", "deg"},
                            {"x_front", "fraction of stroke"},
                            {y + "_front", yUnit},
                            {"x_back", "fraction of stroke"},
                            {y + "_back", yUnit}});
    // Record 0 is left out, as in the plotted curves. The back end's position is written as
    // stored, not mirrored as the plots draw it.
    for (std::size_t j = 1; j < 360; ++j)
        table.AddRow({static_cast<int>(j), frontX[j], frontY[j], backX[j], backY[j]});
    std::string error;
    if (!plat::WriteCsvFile(table, path.toStdString(), error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

bool SaveCardPictureFile(const std::vector<TCardData>& cards, const std::string& path, std::string& problem)
{
    // A picture as the display's card starts, without a window.
    QImage image(CardPictureWidth, CardPictureHeight, QImage::Format_RGB32);
    plat::Canvas canvas(image);
    canvas.FillAll(plat::colors::clWhite);
    QString why;
    if (!plat::SaveFigure(CardFigure(cards, canvas), QString::fromStdString(path), why)) {
        problem = why.toStdString();
        return false;
    }
    return true;
}

void SavePictureAs(QWidget* parent, const SaveFunction& save, const QString& suggested)
{
    plat::charts::SavePictureAs(parent, save, suggested);
}
void SaveDataAs(QWidget* parent, const SaveFunction& save) { plat::charts::SaveDataAs(parent, save); }

void AddPlotExportMenu(plat::ImageBox* picture, std::function<bool(const QString&, QString&)> savePicture,
                       std::function<bool(const QString&, QString&)> saveData, std::function<QString()> suggest)
{
    plat::charts::AddExportMenu(picture, std::move(savePicture), std::move(saveData), std::move(suggest));
}

void ConnectPlotExport(QWidget* form, QPushButton* savePictureButton, QPushButton* saveDataButton,
                       SaveFunction savePicture, SaveFunction saveData, std::function<QString()> suggest)
{
    // With `form` as context, Qt drops the connection when the form is destroyed, so the captured
    // pointer is not used after that. `suggest` is called at the click, not here, so the name can
    // follow the runs present then; without one the suggestion is empty.
    QObject::connect(savePictureButton, &QPushButton::clicked, form, [form, save = std::move(savePicture), suggest] {
        SavePictureAs(form, save, suggest ? suggest() + ".png" : QString());
    });
    // Goes to plat::charts directly because the SaveDataAs above takes no suggested name.
    QObject::connect(saveDataButton, &QPushButton::clicked, form, [form, save = std::move(saveData), suggest] {
        plat::charts::SaveDataAs(form, save, suggest ? suggest() + ".csv" : QString());
    });
}

} // namespace prenmoor::gui
