// The results form on its own: "Go", the oval diagram's pixels, its
// accumulation and its clearing, the enabling rules, a bad angle, the
// diagram saved as picture and data.
#include "GuiSupport.h"
#include "RecordingUi.h"
#include "KestrowCli.h"
#include "ResultsForm.h"
#include "KestrowSampleEngines.h"
#include "../FigurePicture.h"
#include "../SvgPicture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using namespace plat::colors;

// Drives one results form by its angle field and buttons, then checks the picture's pixels, the
// labels, the recorded boxes and the files written. The sweep runs inside the button's click(), so
// when Go returns, the form's session, labels and picture already show the outcome. Expected
// places on the picture are not typed in as tables: CurvePixel takes them from the session of the
// last run, and the saved PNG, SVG and CSV are held against the same source. GoogleTest makes a
// new fixture for each test, so ovals, boxes and files do not carry over from one test to the
// next.
struct ResultsFixture : ::testing::Test {
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    // Declared last because its constructor takes ui and group. Members are destroyed in reverse
    // order, so the form goes first, while the recorder, the group and the folder still exist.
    TResultForm form{FormContext{ui, group}};

    void SetUp() override
    {
        form.ShowEngine(kestrow::SampleEngines().at(0).record); // Pacific, inside admission
    }
    // The text goes in before the click: click() does nothing on a disabled button, and it is the
    // change of angle that enables BtGo. The angle is passed as text so that tests can also enter
    // something that is not a number.
    void Go(const QString& angle)
    {
        Named<QLineEdit>(form, "EdLa_ang")->setText(angle);
        Named<QPushButton>(form, "BtGo")->click();
    }
    // Reads the picture itself, not a screen grab, so (x, y) counts from the picture's top left
    // corner and must lie inside it.
    QColor Pixel(int x, int y) const { return Named<plat::ImageBox>(form, "Oval")->Image().pixelColor(x, y); }
    // Turns the point of a step, given in parts of the diagram from 0 to 1, into a pixel by the
    // form's own OvalX and OvalY. It reads the session at the moment of the call, so points of one
    // Go have to be collected before the next Go.
    QPoint CurvePixel(int step) const
    {
        return {form.OvalX(form.Session().OvalCurvePoint(step).x), form.OvalY(form.Session().OvalCurvePoint(step).y)};
    }
    QString Label(const char* name) const { return form.LabelNamed(name)->text(); }
};

// The colours are checked where the layers do not hide each other, and in the order of drawing:
// border, then grid and lines, then the curve on top of them.
TEST_F(ResultsFixture, GoDrawsTheOvalDiagramWhereTheRulesPutIt)
{
    Go("8");
    // The text after << is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
    const int w = 280, h = 183;
    // The blue border, 3 pixels wide, along the picture's edges (the grid
    // and the lines are drawn over it).
    EXPECT_EQ(Pixel(145, 0), clBlue);
    // A 3-pixel line centred on the edge has one pixel outside the picture, which leaves rows 0
    // and 1 blue. Column 145 is used because it misses the green tenths, the nearest being 140 and
    // 168.
    EXPECT_EQ(Pixel(145, 1), clBlue);
    EXPECT_EQ(Pixel(w - 1, 40), clBlue);
    EXPECT_EQ(Pixel(145, h - 1), clBlue);
    EXPECT_EQ(Pixel(0, 40), clBlue);
    // Column 140 is trunc(0.5 * 280), the middle tenth. Green here, in the border's own row, shows
    // that the grid comes after the border.
    EXPECT_EQ(Pixel(140, 0), clGreen);
    // Green tenths of the stroke (x = trunc(0.1 * 280) = 28 ...), from top to bottom.
    EXPECT_EQ(Pixel(28, 4), clGreen);
    EXPECT_EQ(Pixel(252, 4), clGreen);
    // Zero travel in black, the laps in lime, the ports in fuchsia, at trunc((1 - y) * H).
    const kestrow::OvalLevels lines = form.Session().Levels();
    // (1 - 0.5) * 183 = 91.5, which truncates to 91; rounding would give 92 and put the line one
    // pixel lower.
    EXPECT_EQ(form.OvalY(0.5), 91);
    // Column 14 lies halfway between the left edge and the first green tenth at 28, so neither the
    // border nor the grid covers the horizontal lines there.
    EXPECT_EQ(Pixel(14, 91), clBlack);
    EXPECT_EQ(Pixel(14, form.OvalY(lines.lapHigh)), clLime);
    EXPECT_EQ(Pixel(14, form.OvalY(lines.lapLow)), clLime);
    EXPECT_EQ(Pixel(14, form.OvalY(lines.portHigh)), clFuchsia);
    EXPECT_EQ(Pixel(14, form.OvalY(lines.portLow)), clFuchsia);
    // One lap is a sixth of the diagram's height, counted from zero travel at 0.5. The upper lap
    // line therefore stands at 2/3 of the height, about a third of the way down the picture.
    EXPECT_EQ(form.OvalY(lines.lapHigh), static_cast<int>((1 - (0.5 + 1.0 / 6)) * h));
    // The red curve through every step's point, drawn last.
    // (Step 0 is the front dead centre, x = 1: the pixel column 280 lies
    // just outside the picture.)
    EXPECT_EQ(CurvePixel(0).x(), 280);
    // A full turn has 180 steps of 2 degrees. Points in column 280 are passed over, since there is
    // no such pixel to read.
    for (int i = 0; i < 180; ++i)
        if (CurvePixel(i).x() < w) {
            ASSERT_EQ(Pixel(CurvePixel(i).x(), CurvePixel(i).y()), clRed) << "step " << i;
        }
    // Inside admission: the return crank lags.
    EXPECT_EQ(Label("LbAngleText"), "Return crank lags main crank by");
    EXPECT_FALSE(Label("LbAdmB").isEmpty());
    EXPECT_FALSE(Label("LbRetcrank").isEmpty());
    EXPECT_FALSE(Label("LbDieDef").isEmpty());
}

// Two runs share one picture, so the second must not wipe the first; Clear then has to remove both
// ovals and the figures, but not the border.
TEST_F(ResultsFixture, EveryGoAddsItsOvalUntilClearFillsInsideTheBlueBorder)
{
    Go("8");
    // Collected now, because after the next Go CurvePixel gives the points of the new angle. Step
    // 0 is left out as it falls in column 280.
    std::vector<QPoint> first;
    for (int i = 1; i < 180; ++i)
        first.push_back(CurvePixel(i));
    const QString lead8 = Label("LbLeadB");
    Go("-6");
    int firstStillRed = 0;
    for (const QPoint& p : first)
        firstStillRed += Pixel(p.x(), p.y()) == clRed;
    // Of 179 points up to 38 may be painted over by what the second run draws. A picture wiped
    // between the runs would keep red only where the two ovals happen to meet.
    EXPECT_GT(firstStillRed, 140) << "the first oval stays under the second";
    for (int i = 1; i < 180; ++i)
        ASSERT_EQ(Pixel(CurvePixel(i).x(), CurvePixel(i).y()), clRed);
    EXPECT_NE(Label("LbCoB"), QString()) << "the labels show the second run";

    Named<QPushButton>(form, "BtClear")->click();
    const QImage& img = Named<plat::ImageBox>(form, "Oval")->Image();
    // The two outermost pixels on each side belong to the border, so the area checked is columns 2
    // to 277 and rows 2 to 180.
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            ASSERT_EQ(img.pixelColor(x, y), clWhite) << x << "," << y;
    EXPECT_EQ(Pixel(145, 0), clBlue) << "the border stays";
    // Qt treats a null QString and an empty one as equal, so a label cleared with either passes.
    for (const char* name :
         {"LbAngleText", "LbAngle", "LbLinkmin", "LbLinkmax", "LbRetcrank", "LbAdmB", "LbAdmF", "LbCoB", "LbCoF",
          "LbExB", "LbExF", "LbCpB", "LbCpF", "LbLeadB", "LbLeadF", "LbPopB", "LbPopF", "LbEccRod"})
        EXPECT_EQ(Label(name), QString()) << name;
    EXPECT_NE(Label("LbDieDef"), QString()) << "kept";
    // This text is there as soon as an engine is shown, without a Go, so it describes the engine
    // rather than a run and has to outlive the clearing.
    EXPECT_NE(Label("LbMid_deg"), QString()) << "kept";
    (void)lead8;
}

// Without a Go there is no blue border to spare, so the check runs over the whole picture from
// pixel 0.
TEST_F(ResultsFixture, ClearBeforeAnyGoFillsTheWholePicture)
{
    plat::Canvas& c = Named<plat::ImageBox>(form, "Oval")->GetCanvas();
    // The diagonal gives Clear something to remove, reaching into the corners; on an untouched
    // picture a white result would prove nothing.
    c.pen.color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(279, 182);
    Named<QPushButton>(form, "BtClear")->click();
    const QImage& img = Named<plat::ImageBox>(form, "Oval")->Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), clWhite) << x << "," << y;
}

TEST_F(ResultsFixture, AngleChangeEnablesGoAndDisablesAnimateWhichGoEnables)
{
    // Disabled by hand first, so that finding it enabled afterwards can only come from the change
    // of the text.
    Named<QPushButton>(form, "BtGo")->setEnabled(false);
    Named<QLineEdit>(form, "EdLa_ang")->setText("5");
    EXPECT_TRUE(Named<QPushButton>(form, "BtGo")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(form, "BtAnima")->isEnabled());
    Named<QPushButton>(form, "BtGo")->click();
    EXPECT_TRUE(Named<QPushButton>(form, "BtAnima")->isEnabled());
    Named<QLineEdit>(form, "EdLa_ang")->setText("6");
    EXPECT_FALSE(Named<QPushButton>(form, "BtAnima")->isEnabled());
}

// The run before supplies figures and a results file to compare with, so the test can tell "left
// alone" from "never written".
TEST_F(ResultsFixture, AnAngleThatIsNotANumberStopsAtTheConversionErrorBox)
{
    Go("8");
    const QString before = Label("LbCoB");
    const std::string results = folder.Read("results.txt");
    Go("8x");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, plat::ShownBox::Kind::Error);
    EXPECT_EQ(ui.shown[0].text, "'8x' is not a valid floating point value");
    // Typing the new angle disabled this button, so its being enabled shows that Go got as far as
    // enabling it before the conversion failed.
    EXPECT_TRUE(Named<QPushButton>(form, "BtAnima")->isEnabled()) << "enabled before the sweep";
    EXPECT_EQ(Label("LbCoB"), before);
    // The same contents as after angle 8: the conversion fails before the results file is touched.
    EXPECT_EQ(folder.Read("results.txt"), results);
}

TEST_F(ResultsFixture, MidGearZeroShowsUpAndTheNameComesFromTheDataEntryForm)
{
    form.SetEngineName([] { return QString("A name longer than twenty-nine characters"); });
    // The name is fetched when the form is shown. The form is already visible and a second show()
    // would change nothing, hence the hide() first.
    form.hide();
    form.show();
    // The name is cut, not wrapped or shortened with dots: 29 characters leave "A name longer than
    // twenty-nin".
    EXPECT_EQ(Named<QLabel>(form, "LbName")->text(), QString("A name longer than twenty-nine characters").left(29));
    EXPECT_LE(Named<QLabel>(form, "LbName")->x() +
                  Named<QLabel>(form, "LbName")->fontMetrics().horizontalAdvance(Named<QLabel>(form, "LbName")->text()),
              358)
        << "ends before the angle's caption";
    EXPECT_TRUE(Label("LbMid_deg").startsWith(" down ") || Label("LbMid_deg").startsWith(" up "));
    EXPECT_TRUE(Label("LbMid_deg").endsWith(" deg. "));
}

} // namespace

namespace {

// A folder under the file's name makes the opening fail in the same way for any user, whatever the
// permissions.
TEST_F(ResultsFixture, AResultsFileThatCannotBeWrittenAbandonsTheGoAndTheProgramCarriesOn)
{
    std::filesystem::create_directory(folder.File("results.txt")); // in the way of the file
    Go("8");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, plat::ShownBox::Kind::Message);
    EXPECT_EQ(ui.shown[0].text, "Can't open Results file: results.txt: Is a directory");
    // The failure at results.txt ends the whole run, so the file written later must not appear.
    EXPECT_FALSE(std::filesystem::exists(folder.File("valve.bin")));
    // The form goes on working once the way is clear.
    std::filesystem::remove(folder.File("results.txt"));
    Go("9");
    // Still the one box from the first attempt: the recorder keeps what it has shown, so an
    // unchanged count means no new box.
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u);
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(ResultsFixture, AFaultInTheSweepShowsItsBoxesAndTheFormCarriesOn)
{
    // A connecting rod shorter than the crank: the crosshead cannot be
    // placed once the crank pin is higher than the rod is long.
    shed::KestrowEngine e = kestrow::SampleEngines().at(0).record;
    // Changes a copy; the sample record stays whole and is shown again below. With a rod of 13, a
    // crank pin 13.5 above the centre line leaves 13² - 13.5² = -13.25 under the square root.
    e.Conrod = 13;
    e.LetoDa = 2 - 113;
    form.ShowEngine(e);
    Go("8");
    // One fault gives two boxes in a fixed order: first the maths routine's own report, then the
    // error that ended the run.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, plat::ShownBox::Kind::MathError);
    EXPECT_EQ(ui.shown[0].text, "sqrt: DOMAIN error");
    EXPECT_EQ(ui.shown[1].kind, plat::ShownBox::Kind::Error);
    EXPECT_EQ(ui.shown[1].text, "Invalid floating point operation");
    // The fault strikes before the results file is created, so a failed sweep leaves no
    // half-written one behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("results.txt")));
    EXPECT_TRUE(Named<QPushButton>(form, "BtAnima")->isEnabled()) << "enabled before the sweep";

    form.ShowEngine(kestrow::SampleEngines().at(0).record);
    Go("8");
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u);
}

// Follows the mark through its whole life: hidden at first, set by an unreliable run, taken away
// by a reliable one, set again and removed by Clear.
TEST_F(ResultsFixture, ASweepThatIsNotReliableStaysMarkedUntilTheNextGo)
{
    const auto& engines = kestrow::SampleEngines();
    // Looked up by name, so the test does not depend on the engine's place in the list; the
    // assertion below guards the dereference if the name is gone.
    const auto suspension = std::find_if(engines.begin(), engines.end(), [](const auto& e) {
        return shed::NameText(e.record.Name) == "4-6-0 19x28 suspension link";
    });
    ASSERT_NE(suspension, engines.end());
    form.ShowEngine(suspension->record);
    QLabel* mark = Named<QLabel>(form, "LbNotReliable");
    EXPECT_FALSE(mark->isVisible());
    Go("-35"); // the gear cannot be assembled at some crank angles
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown[0].text.find("not reliable"), std::string::npos) << ui.shown[0].text;
    EXPECT_TRUE(mark->isVisible());
    // The tooltip has to begin with the box's text and may go on after it, so only that many
    // characters are compared.
    EXPECT_EQ(mark->toolTip().toStdString().substr(0, ui.shown[0].text.size()), ui.shown[0].text);
    EXPECT_FALSE(Label("LbCoF").isEmpty()) << "the figures are shown, marked";
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u) << "and the files written as ever";
    const QRect inside(QPoint(0, 0), form.size());
    EXPECT_TRUE(inside.contains(mark->geometry()));
    // The text must fit the label's width, or the warning would be cut off on the form.
    EXPECT_LE(mark->fontMetrics().horizontalAdvance(mark->text()), mark->width());

    // Empties the recorder so that the next check speaks of the new run alone.
    ui.shown.clear();
    Go("10");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(mark->isVisible());
    // A new unreliable Go marks again; "CLEAR  FORM" takes the mark with the figures.
    Go("-35");
    EXPECT_TRUE(mark->isVisible());
    Named<QPushButton>(form, "BtClear")->click();
    EXPECT_FALSE(mark->isVisible());
}

} // namespace

namespace {

// Opened as binary so that the CSV's "\r\n" arrives unchanged on every platform. A file that
// cannot be opened gives an empty string, which the callers' searches then report.
std::string ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SVG draws the oval as vectors, no image embedded, inside its scales
// with its title and key as text; rendered, its plot repeats the picture's
// pixels give or take antialiasing: the red curve, and nothing red where the
// pixels have none.
void ExpectVectorOval(const char* path, const plat::Figure& f, const QImage& shown)
{
    const std::string svg = ReadAll(path);
    // A fatal assertion in a helper leaves the helper only; the calling test goes on with its next
    // line.
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_EQ(svg.find("data:image"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // The drawing's units equal the pixels of the figure at its own zoom, so it can be rendered at
    // that size and its plot cut out as from a PNG.
    const QSize size = plat::FigureSize(f, f.Zoom());
    EXPECT_NE(svg.find(QString("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height()).toStdString()),
              std::string::npos);
    // Titles are escaped before the search because characters such as & and < stand in the SVG as
    // entities.
    for (const QString& t : {f.title, f.x.title, f.y.title, QString("Lap line"), QString("Port line")})
        EXPECT_NE(svg.find(t.toHtmlEscaped().toStdString()), std::string::npos) << t.toStdString();
    const QImage drawn = svgtest::PlotPart(svgtest::RenderSvg(path, size), f);
    ASSERT_FALSE(drawn.isNull());
    const QImage pixels = shown.convertToFormat(QImage::Format_RGB32);
    // Compared both ways round: the first finds parts of the curve that are missing from the SVG,
    // the second finds red that should not be there. Either alone would let one of these through.
    EXPECT_GE(svgtest::ShareRepeated(pixels, drawn, clRed), 0.95) << "the curve";
    EXPECT_GE(svgtest::ShareRepeated(drawn, pixels, clRed), 0.95) << "red only on the curve";
    EXPECT_GE(svgtest::ShareRepeated(pixels, drawn), 0.995) << "the whole picture";
    EXPECT_GE(svgtest::ShareRepeated(drawn, pixels), 0.995) << "the whole picture";
}

} // namespace

TEST_F(ResultsFixture, TheOvalIsSavedAsPngAndSvgHoldingTheCurveAndItsPointsAsCsv)
{
    QString problem;
    EXPECT_FALSE(form.SaveOvalData("oval.csv", problem)) << "nothing to save before a Go";
    EXPECT_FALSE(problem.isEmpty());

    Go("8");
    const QImage shown = Named<plat::ImageBox>(form, "Oval")->Image().convertToFormat(QImage::Format_RGB32);
    const plat::Figure figure = form.OvalPictureFigure();
    // Used on the picture read back from disk. PlotPart takes the plot out of the enlarged figure
    // and brings it to the form's scale, so CurvePixel's coordinates apply to it.
    const auto holdsTheCurve = [&](const QImage& picture) {
        ASSERT_EQ(picture.size(), plat::FigureSize(figure, figure.Zoom()));
        EXPECT_GE(picture.width(), 3 * 280) << "a resolution for a page";
        const QImage saved = svgtest::PlotPart(picture, figure);
        // The curve passes through the point of every step, give or take a
        // pixel (the enlarged line is drawn from the points themselves).
        for (int i = 0; i < 180; ++i)
            if (CurvePixel(i).x() < saved.width()) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || saved.pixelColor(CurvePixel(i) + QPoint(dx, dy)) == clRed;
                ASSERT_TRUE(near) << "step " << i << " at " << CurvePixel(i).x() << "," << CurvePixel(i).y();
            }
        EXPECT_GE(svgtest::ShareRepeated(saved, shown), 0.999) << "the picture as the form shows it";
        EXPECT_GE(svgtest::ShareRepeated(shown, saved), 0.999) << "the picture as the form shows it";
    };

    // Its title names the engine and the angle; its scales are in inches.
    const QString engine = QString::fromStdString(shed::NameText(kestrow::SampleEngines().at(0).record.Name));
    EXPECT_EQ(figure.title, "Oval diagram: " + engine + ", lifting-arm angle 8 deg");
    EXPECT_TRUE(figure.x.title.contains("(in)"));
    EXPECT_TRUE(figure.y.title.contains("(in)"));
    EXPECT_DOUBLE_EQ(figure.x.to - figure.x.from, form.Session().OvalStroke());
    // The height spans six laps, in keeping with a lap line a sixth above the middle: a lap of 1
    // inch gives a scale 6 inches long.
    EXPECT_DOUBLE_EQ(figure.y.to - figure.y.from, 6 * form.Session().Engine().Slap);
    EXPECT_EQ(form.SuggestedOvalName(), plat::FileNamePart("Oval " + engine + " 8 deg"));
    // A slash in the suggested name would be taken for a folder.
    EXPECT_FALSE(form.SuggestedOvalName().contains('/'));

    ASSERT_TRUE(form.SaveOvalPicture("oval.png", problem)) << problem.toStdString();
    holdsTheCurve(QImage("oval.png"));

    // The ending chooses the format, and capitals must do as well as small letters.
    ASSERT_TRUE(form.SaveOvalPicture("oval.SVG", problem)) << problem.toStdString();
    ExpectVectorOval("oval.SVG", figure, shown);

    ASSERT_TRUE(form.SaveOvalData("oval.csv", problem)) << problem.toStdString();
    const std::string csv = ReadAll("oval.csv");
    const std::string header =
        "step (-),crank_angle_deg (deg),piston_from_mid_stroke_in (in),valve_travel_in (in),"
        "diagram_x (0..1),diagram_y (0..1)\r\n";
    EXPECT_EQ(csv.substr(0, header.size()), header);
    std::size_t lines = 0;
    // Counts line ends, stepping over the two characters of each. The last row has one too, so the
    // header and 180 steps give 181.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 1u + 180u);
    // The row of step 45 (90 degrees of crank) carries the point the curve
    // was drawn through.
    std::istringstream rows(csv);
    std::string row;
    for (int i = 0; i <= 46; ++i)
        std::getline(rows, row);
    std::vector<double> cells;
    std::istringstream fields(row);
    // getline drops the "\n" but leaves "\r" on the last cell; stod stops at it and still reads
    // the number.
    for (std::string cell; std::getline(fields, cell, ',');)
        cells.push_back(std::stod(cell));
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], 45);
    EXPECT_EQ(cells[1], 90);
    // Compared as doubles to within a few units in the last place, so the file must carry nearly
    // full precision; a value rounded to a few decimals would fail.
    EXPECT_DOUBLE_EQ(cells[3], form.Session().ValveTravel(45));
    EXPECT_DOUBLE_EQ(cells[4], form.Session().OvalCurvePoint(45).x);
    EXPECT_DOUBLE_EQ(cells[5], form.Session().OvalCurvePoint(45).y);

    // Saving does not create folders: a missing one is reported through the return value and the
    // text.
    EXPECT_FALSE(form.SaveOvalPicture("no such folder/oval.png", problem));
    EXPECT_FALSE(problem.isEmpty());
}

// The SVG is built from the canvas's recorded marks, so the record has to follow the picture
// through added, repeated and cleared ovals.
TEST_F(ResultsFixture, TheSvgKeepsTheOvalsAddedAndLosesTheOnesClearedAsThePixelsDo)
{
    QString problem;
    Go("8");
    Go("-6");
    ASSERT_TRUE(form.SaveOvalPicture("two.svg", problem)) << problem.toStdString();
    ExpectVectorOval("two.svg", form.OvalPictureFigure(), Named<plat::ImageBox>(form, "Oval")->Image());
    EXPECT_TRUE(form.OvalPictureFigure().title.endsWith("lifting-arm angles 8, -6 deg"))
        << form.OvalPictureFigure().title.toStdString();
    Go("-6.0"); // the same angle again draws the same oval
    // Angles are compared as numbers, so "-6.0" adds no third entry and the text first typed
    // stays.
    EXPECT_EQ(form.OvalAngles(), (QStringList{"8", "-6"}));

    Named<QPushButton>(form, "BtClear")->click();
    Go("12");
    ASSERT_TRUE(form.SaveOvalPicture("cleared.svg", problem)) << problem.toStdString();
    ExpectVectorOval("cleared.svg", form.OvalPictureFigure(), Named<plat::ImageBox>(form, "Oval")->Image());
    EXPECT_EQ(form.OvalAngles(), QStringList{"12"}) << "the ovals cleared are no longer named";
    // The ovals cleared are dropped, not kept hidden under the fill.
    int red = 0;
    // Each comparison adds 0 or 1. Had just the ovals of 8 and -6 been kept under the fill, the
    // count would be at least 3 * 180 = 540.
    for (const plat::Mark& m : Named<plat::ImageBox>(form, "Oval")->GetCanvas().Recorded()->Marks())
        red += m.pen.color == clRed;
    EXPECT_LT(red, 200) << "the 180 segments of one curve, and the few of the cleared ones that still show on "
                           "the border, where the fill does not reach";

    // A picture changed other than through its canvas is saved as it shows.
    Named<plat::ImageBox>(form, "Oval")->Image().setPixel(140, 60, qRgb(0, 0, 0));
    ASSERT_TRUE(form.SaveOvalPicture("changed.svg", problem)) << problem.toStdString();
    // The pixel was set in the image behind the canvas's back, so the recorded marks no longer
    // describe it. The file then embeds the picture itself, the very thing ExpectVectorOval rules
    // out for a drawn oval.
    EXPECT_NE(ReadAll("changed.svg").find("data:image/png;base64,"), std::string::npos);
}

// Both ways of making the picture must agree, so that a diagram from the command line can stand in
// for one saved from the form.
TEST_F(ResultsFixture, BatchOvalIsThePictureTheFormDrawsForTheSameGo)
{
    Go("8");
    QString problem;
    ASSERT_TRUE(form.SaveOvalPicture("form.png", problem)) << problem.toStdString();
    const auto batch = [](std::vector<std::string> args, std::string& error, const kestrow::OvalPictureWriter& w) {
        // Puts the program name and the common options in front, so each call names just its
        // picture. args is passed by value, so the calls do not affect one another.
        args.insert(args.begin(), {"kestrow", "--batch", "--engine",
                                   shed::NameText(kestrow::SampleEngines().at(0).record.Name), "--angle", "8"});
        // The pointers are taken after the insertion, because inserting moves the strings and
        // would leave earlier pointers dangling. args lives until the run has returned.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        std::ostringstream out, err;
        const int status = kestrow::RunKestrowBatch(static_cast<int>(argv.size()), argv.data(), out, err, w);
        error = err.str();
        return status;
    };
    std::string error;
    ASSERT_EQ(batch({"--oval", "batch.png"}, error, SaveOvalPictureFile), 0) << error;
    // Here the pictures must match pixel for pixel. Both are converted first because QImage counts
    // images of different formats as unequal.
    EXPECT_EQ(QImage("batch.png").convertToFormat(QImage::Format_RGB32),
              QImage("form.png").convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(batch({"--oval", "batch.svg"}, error, SaveOvalPictureFile), 0) << error;
    ExpectVectorOval("batch.svg", form.OvalPictureFigure(), Named<plat::ImageBox>(form, "Oval")->Image());
    // Status 1 stands for a picture that could not be written, and the message has to name the
    // file; status 2 below is for a request that cannot be served because the writer passed in is
    // empty.
    EXPECT_EQ(batch({"--oval", "no such folder/oval.png"}, error, SaveOvalPictureFile), 1);
    EXPECT_NE(error.find("oval.png"), std::string::npos) << error;
    EXPECT_EQ(batch({"--oval", "oval.png"}, error, {}), 2) << "no picture writer";
}
