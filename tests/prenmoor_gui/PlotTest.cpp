// The plot frame and the three drawings on made data; printing with no
// printer installed.
#include "GuiFixture.h"
#include "PlotFrame.h"
#include "Plots.h"

#include <QPrinterInfo>

#include "QtUserInterface.h"

#include <algorithm>

namespace prenmoor::gui::test {
namespace {

namespace c = plat::colors;

// The mask drops the alpha byte, so colours are compared by red, green and blue alone.
QRgb Rgb(const QColor& col) { return col.rgb() & 0xFFFFFF; }
// The point must lie inside the image: in a box 221 pixels wide the last column is 220, although
// the frame maps the right end of its scale to 221.
QRgb Pixel(const plat::ImageBox& box, int x, int y) { return box.Image().pixel(x, y) & 0xFFFFFF; }

// The film window takes a printer in its constructor; this one ignores the request, as the test
// using it never prints.
struct TRecordingPrinterForFilm : IFormPrinter {
    void Print(QWidget&) override {}
};

TEST(PrenmoorPlotFrame, MapsWorldPointsTruncatingTowardZero)
{
    // The card runs from 0 to 1 across and from 1.2 at the top down to 0 at the bottom.
    const TPlotFrame card = CardFrame(221, 163);
    struct Case {
        double x, y;
        int col, row;
    };
    // For (0.5, 0.6) the exact position is 110.5 and 81.5, giving 110 and 81 where rounding would
    // give 111 and 82. A pressure of -0.05 gives 1.25 / 1.2 of 163, that is 169, below the image:
    // the mapping does not clip.
    for (const Case k : {Case{0, 1.2, 0, 0}, Case{1, 0, 221, 163}, Case{0.5, 0.6, 110, 81}, Case{0.1, 0.1, 22, 149},
                         Case{0.999, 1.0, 220, 27}, Case{0, -0.05, 0, 169}}) {
        EXPECT_EQ(card.Column(k.x), k.col) << k.x;
        EXPECT_EQ(card.Row(k.y), k.row) << k.y;
    }
    TPlotFrame margins = card;
    margins.XMargin = 0.1;
    margins.YMargin = 0.1;
    // The margin is kept on both sides: 0.1 of 221 is 22.1, and the right end lies at 0.9 of 221,
    // which is 198.9 and truncates to 198.
    EXPECT_EQ(margins.Column(0), 22); // 0.1 of the width kept free
    EXPECT_EQ(margins.Column(1), 198);
    EXPECT_EQ(margins.Row(0), 146);  // (1 - 0.1) of the height
    EXPECT_EQ(margins.Row(1.2), 16); // (1 - 0.1 - 0.8) of the height
}

// A made card with constant pressure, so that each curve stays at one known height and the
// expected pixels can be worked out by hand.
TCardData FlatCard()
{
    TCardData card;
    card.AtmosRatio = 0.1;
    card.Front = {0.02, 0.3, 0.7, 0.9};
    card.Back = {0.03, 0.35, 0.75, 0.85};
    // The samples are indexed by crank degree, 1 to 359; element 0 is not set here.
    for (int j = 1; j < 360; ++j) {
        card.FrontX[j] = 0.6;
        card.FrontP[j] = 0.5;
        card.BackX[j] = j < 180 ? 0.004 : 0; // the back end near and at its dead centre
        card.BackP[j] = 0.5;
    }
    return card;
}

TEST(PrenmoorIndicatorCard, ReferenceLinesMarksAndCurvesLieWhereTheMappingPutsThem)
{
    plat::ImageBox box(221, 163, c::clWhite);
    DrawCard(box.GetCanvas(), FlatCard());
    const TPlotFrame f = CardFrame(221, 163);

    // Atmospheric ratio 0.1: one twelfth of the height above the bottom edge.
    EXPECT_EQ(f.Row(0.1), 149);
    // The row is truncated, so the distance to the bottom edge is 14 against an exact 13.58, hence
    // the tolerance of one pixel.
    EXPECT_NEAR(163 - f.Row(0.1), 163 / 12.0, 1);
    EXPECT_EQ(Pixel(box, 100, 149), Rgb(c::clLime));
    EXPECT_EQ(Pixel(box, 100, f.Row(1.0)), Rgb(c::clLime));
    // Four rows above the line the card is white again, so the line is thin and the area is not
    // filled.
    EXPECT_EQ(Pixel(box, 100, 145), Rgb(c::clWhite));
    // Grid in silver between the lines.
    EXPECT_EQ(Pixel(box, f.Column(0.2), 60), Rgb(c::clSilver));
    // Event marks: the front at its fraction, the back mirrored.
    EXPECT_EQ(Pixel(box, f.Column(0.3), 60), Rgb(c::clBlue));
    // Back end fractions count from the right: 0.35 becomes 0.65, and 0.65 of 221 is column 143.
    // Row 60 lies above both curves, which run at row 95, so the marks are not hidden by them.
    EXPECT_EQ(Pixel(box, f.Column(1 - 0.35), 60), Rgb(c::clBlue));
    EXPECT_EQ(Pixel(box, f.Column(0.7), 60), Rgb(c::clRed));
    EXPECT_EQ(Pixel(box, f.Column(0.9), 60), Rgb(c::clGreen));
    // A back point at X = 0 lies on the right edge of the image, one near it
    // in its last column; the front curve at its X.
    EXPECT_EQ(f.Column(1 - 0.0), 221);
    // 0.996 of 221 is 220.1, just inside the image. The samples at exactly 0 fall on column 221,
    // outside it, so this near point is what makes the back curve visible.
    EXPECT_EQ(f.Column(1 - 0.004), 220);
    // The curve starts at pressure 1, row 27, and drops to 0.5, row 95; row 80 is crossed on the
    // way.
    EXPECT_EQ(Pixel(box, 220, 80), Rgb(c::clRed)); // on the way from (1, 1)
    EXPECT_EQ(Pixel(box, f.Column(0.6), f.Row(0.5)), Rgb(c::clBlack));
    // The pen is left black and one pixel wide, whatever colours the marks needed.
    EXPECT_EQ(box.GetCanvas().pen.color, c::clBlack);
    EXPECT_EQ(box.GetCanvas().pen.width, 1);
}

TEST(PrenmoorIndicatorCard, ClearStopsAtMaroonAndLeavesTheFramePen)
{
    plat::ImageBox box(221, 163, c::clWhite);
    DrawCard(box.GetCanvas(), FlatCard());
    // A maroon box inside the card keeps what it holds from the fill.
    box.GetCanvas().pen.color = c::clMaroon;
    // With a clear brush only the outline is drawn, so the box keeps the part of the card inside
    // it.
    box.GetCanvas().brush.style = plat::BrushStyle::Clear;
    box.GetCanvas().Rectangle(150, 100, 200, 140);
    box.GetCanvas().brush.style = plat::BrushStyle::Solid;
    // Read before the fill, to be compared with the same pixel afterwards.
    const QRgb inside = Pixel(box, 175, 120);
    // The fill spreads from the centre, near (110, 81), which is outside the box at 150 to 200 by
    // 100 to 140, and stops at maroon. Any other colour, such as the lines of the card, is
    // overwritten.
    FloodFromCentre(box.GetCanvas(), c::clMaroon);
    FrameCard(box.GetCanvas());
    EXPECT_EQ(Pixel(box, 100, 149), Rgb(c::clWhite)) << "the atmospheric line is flooded";
    EXPECT_EQ(Pixel(box, 175, 120), inside) << "inside the maroon box";
    // One pixel on each of the four edges, where 220 and 162 are the last column and row.
    EXPECT_EQ(Pixel(box, 0, 80), Rgb(c::clMaroon));
    EXPECT_EQ(Pixel(box, 110, 0), Rgb(c::clMaroon));
    EXPECT_EQ(Pixel(box, 220, 80), Rgb(c::clMaroon));
    EXPECT_EQ(Pixel(box, 110, 162), Rgb(c::clMaroon));
    // The wide pen of the frame stays set on the canvas after the call.
    EXPECT_EQ(box.GetCanvas().pen.width, 3);
}

TEST(PrenmoorPressurePlot, BackCurveFromTheRightEdgeFrontFromTheLeft)
{
    plat::ImageBox box(400, 300, c::clWhite);
    TValvePlotData d;
    d.AtmosRatio = 0.1;
    d.FrontAdmission = 0.02;
    d.BackAdmission = 0.03;
    for (int j = 1; j < 360; ++j) {
        // The plot spans only 0.1 of the stroke over 400 columns, so 0.0002 from the right edge is
        // 399.2, the last visible column, while 0 maps to 400, just outside.
        d.BackX[j] = j < 180 ? 0.0002 : 0;
        d.BackP[j] = 0.75;
        d.FrontX[j] = 0.05;
        d.FrontP[j] = 0.5;
    }
    DrawPressurePlot(box.GetCanvas(), d);
    const TPlotFrame f = PressureFrame(400, 300);
    EXPECT_EQ(f.Column(0.1 - 0.0), 400) << "X = 0 on the right edge";
    EXPECT_EQ(Pixel(box, 399, 135), Rgb(c::clRed)); // on the way from (0.1, 1)
    EXPECT_EQ(Pixel(box, f.Column(0.05), f.Row(0.5)), Rgb(c::clBlack));
    EXPECT_EQ(Pixel(box, f.Column(0.02), 5), Rgb(c::clLime)) << "front admission mark";
    // The back mark is mirrored within the short span: 0.03 from the right is 0.07 from the left.
    EXPECT_EQ(Pixel(box, f.Column(0.1 - 0.03), 5), Rgb(c::clLime)) << "back admission mark";
    EXPECT_EQ(Pixel(box, 250, f.Row(0.1)), Rgb(c::clLime)) << "atmospheric line";
    EXPECT_EQ(Pixel(box, f.Column(0.01), 40), Rgb(c::clGreen)) << "grid";
}

TEST(PrenmoorFilmPlot, HalfATenthOfAMillimetreIsAtMidHeight)
{
    plat::ImageBox box(500, 250, c::clWhite);
    TFilmPlotData d;
    // Positions rise steadily over the first stroke without returning, which is enough to draw a
    // level line.
    for (int j = 1; j < 360; ++j) {
        d.FrontX[j] = d.BackX[j] = j / 360.0;
        d.FrontFilmMm[j] = 0.05;
        d.BackFilmMm[j] = 0.2; // above the image
    }
    DrawFilmPlot(box.GetCanvas(), d);
    const TPlotFrame f = FilmFrame(500, 250);
    EXPECT_EQ(f.Row(0.05), 125);
    EXPECT_EQ(Pixel(box, f.Column(0.5) + 3, 125), Rgb(c::clBlack));
    // Row 200 is well below the front film at row 125, so black found here belongs to the divider
    // and not to the curve.
    EXPECT_EQ(Pixel(box, f.Column(1), 200), Rgb(c::clBlack)) << "the divider between the strokes";
    // Counts the red pixels of the whole image; each comparison adds 0 or 1.
    int red = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 500; ++x)
            red += Pixel(box, x, y) == Rgb(c::clRed);
    // One vertical line through all 250 rows gives up to 250 red pixels. A visible level curve
    // would add its whole length and go past the limit.
    EXPECT_LT(red, 260) << "only the way up from the bottom: the back film lies above the image";
}

// A film of one thickness all along both strokes.
TFilmPlotData EvenFilm(double mm)
{
    TFilmPlotData d;
    for (int j = 1; j < 360; ++j) {
        // The piston goes out and back: 0.5 at 90 degrees, 1 at 180 and 0.5 again at 270.
        d.FrontX[j] = d.BackX[j] = j < 180 ? j / 180.0 : (360 - j) / 180.0;
        d.FrontFilmMm[j] = d.BackFilmMm[j] = mm;
    }
    return d;
}

// Counts the pixels of one colour in an area, or in the whole image when no area is given.
int CountColour(const plat::ImageBox& box, const QColor& colour, QRect area = {})
{
    if (area.isNull())
        area = box.Image().rect();
    int n = 0;
    // Both ends are included, because QRect's bottom() and right() are the last row and column
    // inside the rectangle.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Pixel(box, x, y) == Rgb(colour);
    return n;
}

TEST(PrenmoorFilmWindow, TheSampleLocomotivesFilmIsDrawnOnAnAxisExtendedToShowItAndTheWindowSaysSo)
{
    // The folder comes before the program here as well, so that the forms are destroyed while it
    // still exists.
    WorkFolder folder;
    folder.CopySamples();
    Program p;
    p.Start();
    p.Pick("Pacific 20x28");
    // At a cover temperature of 100 deg C its film is about a third of a millimetre.
    p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "40");
    p.Type(Named<QLineEdit>(*p.main, "Ed_Tcover"), "100");
    Named<QPushButton>(*p.main, "BtnPerform")->click();
    ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    const TFilmPlotData& d = p.film->Data();
    // The thickest film of either end over all the samples; the extended axis is judged against
    // it.
    double thickest = 0;
    for (int j = 1; j < 360; ++j)
        thickest = std::max({thickest, d.FrontFilmMm[j], d.BackFilmMm[j]});
    // A premise of the test: with a thinner film the axis would have no need to extend and the
    // checks below would mean nothing.
    ASSERT_GT(thickest, 0.1) << "the sample's film is thicker than the designed axis";
    Named<QPushButton>(*p.display, "BtFilm")->click();

    const plat::ImageBox& box = *Named<plat::ImageBox>(*p.film, "ImFilm");
    const double top = p.film->AxisTopMm();
    EXPECT_GE(top, thickest);
    EXPECT_LE(top, 1.5 * thickest) << "a round number not far above the thickest";
    // The label is built with the decimal separator of the locale, so the check also holds where
    // that is a comma.
    EXPECT_EQ(Named<QLabel>(*p.film, "LbFilmTop")->text(),
              QString::fromStdString(plat::FormatGeneral(top, 3, plat::LocaleDecimalSeparator())) + "mm");
    QLabel* note = Named<QLabel>(*p.film, "LbFilmScale");
    // isVisibleTo asks whether the note would show with its window, so the answer does not depend
    // on the window being open.
    EXPECT_TRUE(note->isVisibleTo(p.film));
    EXPECT_TRUE(note->text().contains("0.1 mm")) << note->text().toStdString();
    // Every point of both curves lies inside the picture, which shows them.
    const TPlotFrame f = FilmFrame(box.Image().width(), box.Image().height(), top);
    for (int j = 1; j < 360; ++j) {
        EXPECT_LT(f.Row(d.FrontFilmMm[j]), box.Image().height());
        EXPECT_GT(f.Row(d.FrontFilmMm[j]), 0);
    }
    // Three pixels are left out on each side, so that vertical lines along the edges do not count
    // as film.
    const QRect inside = box.Image().rect().adjusted(3, 3, -3, -3);
    EXPECT_GT(CountColour(box, c::clRed, inside), 200) << "the back end's film";
    // The divider is black too. An allowance of two columns of 240 pixels is made for it, so more
    // than 680 in all are needed to show that the curve is there.
    EXPECT_GT(CountColour(box, c::clBlack, inside), 200 + 2 * 240) << "the front end's film beside the divider";

    // "Clear": the designed axis again, and a thin film drawn as designed.
    Named<QPushButton>(*p.film, "BtClear")->click();
    EXPECT_EQ(p.film->AxisTopMm(), FilmDesignedTopMm);
    EXPECT_EQ(Named<QLabel>(*p.film, "LbFilmTop")->text(), "0.1mm");
    EXPECT_FALSE(note->isVisibleTo(p.film));
    // Clear leaves the image entirely white, without grid or divider.
    EXPECT_EQ(CountColour(box, c::clWhite), box.Image().width() * box.Image().height());
    // Setting the data draws nothing by itself; DrawPlot puts it on the image.
    p.film->SetData(EvenFilm(0.05));
    p.film->DrawPlot();
    EXPECT_EQ(Pixel(box, 100, 125), Rgb(c::clBlack)) << "0.05 mm at mid-height";
    EXPECT_FALSE(note->isVisibleTo(p.film));
}

TEST(PrenmoorFilmWindow, AThickerFilmRedrawsTheThinnerOnesOnTheExtendedScale)
{
    TRecordingPrinterForFilm printer;
    // The window is made on its own, without the rest of the program, and fed with made data.
    TFilmForm film(printer);
    const plat::ImageBox& box = *Named<plat::ImageBox>(film, "ImFilm");
    film.SetData(EvenFilm(0.055));
    film.DrawPlot();
    film.DrawPlot(); // the same run again is one run
    // Drawing unchanged data twice adds no second run, so repeated clicks do not fill the list.
    EXPECT_EQ(film.Runs().size(), 1u);
    // On the designed axis 0.055 mm lies at 0.45 of 250 rows, row 112.
    EXPECT_EQ(Pixel(box, 110, FilmFrame(500, 250).Row(0.055)), Rgb(c::clBlack));
    film.SetData(EvenFilm(0.22));
    film.DrawPlot();
    ASSERT_EQ(film.Runs().size(), 2u);
    // 0.22 mm does not fit the designed 0.1, and the axis goes to the round value 0.25.
    EXPECT_DOUBLE_EQ(film.AxisTopMm(), 0.25);
    const TPlotFrame f = FilmFrame(500, 250, 0.25);
    // On the new scale the thin film moves from row 112 down to about 195, with the thick one near
    // row 30. This works only if earlier runs are kept as data and drawn again.
    EXPECT_EQ(Pixel(box, 110, f.Row(0.055)), Rgb(c::clBlack)) << "the thin film on the new scale";
    EXPECT_EQ(Pixel(box, 110, f.Row(0.22)), Rgb(c::clBlack)) << "the thick one";
    // Checked at the old row, because drawing over the old picture would leave the same film
    // visible twice.
    EXPECT_EQ(Pixel(box, 110, FilmFrame(500, 250).Row(0.055)), Rgb(c::clWhite)) << "nothing left on the old scale";
}

TEST(PrenmoorFormPrinter, WithNoPrinterOffersAPdfAndWritesItWhereTheUserSays)
{
    // The offer of a PDF appears only where no printer is installed, so the test is skipped
    // elsewhere.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here";
    WorkFolder folder;
    plat::RecordingUi ui;
    QWidget form;
    form.resize(200, 100);
    QString asked;
    // The lambda holds asked by reference, so each assignment below changes the path given at the
    // next Print.
    TFormPrinter printer(ui, [&](QWidget&) { return asked; });

    ui.answers = {plat::Answer::Cancel};
    printer.Print(form);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].buttons, plat::Buttons::OkCancel);
    EXPECT_NE(ui.shown[0].text.find("No printer is installed"), std::string::npos);

    asked = QString::fromStdString((folder.Path() / "form.pdf").string());
    printer.Print(form);
    // The messages add up over the calls: one from the cancelled attempt and one question now,
    // with no further box after a successful save.
    EXPECT_EQ(ui.shown.size(), 2u) << "only the question";
    // A PDF file begins with this signature, so something other than an empty file was written.
    EXPECT_EQ(folder.Read("form.pdf").substr(0, 5), "%PDF-");

    asked = QString::fromStdString((folder.Path() / "no-such-folder" / "form.pdf").string());
    printer.Print(form);
    // The failed attempt adds two messages, the question and then the failure, which is therefore
    // the fourth, at index 3.
    ASSERT_EQ(ui.shown.size(), 4u);
    EXPECT_NE(ui.shown[3].text.find("could not be saved"), std::string::npos) << "never reported as done";
}

} // namespace
} // namespace prenmoor::gui::test
