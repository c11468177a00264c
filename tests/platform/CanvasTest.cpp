#include "Canvas.h"
#include "Controls.h"
#include "Figure.h"
#include "Printing.h"
#include "QtUserInterface.h"

#include <QCheckBox>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using namespace plat::colors;

QImage Blank(int w = 60, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(clWhite);
    return img;
}

int Count(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

TEST(Canvas, LinesCarryExactlyThePenColour)
{
    QImage img = Blank();
    plat::Canvas c(img);
    c.pen.color = clRed;
    c.MoveTo(5, 5);
    c.LineTo(50, 5);
    EXPECT_EQ(c.PenPos(), QPoint(50, 5));
    EXPECT_EQ(img.pixelColor(20, 5), clRed);
    EXPECT_EQ(img.pixelColor(20, 6), clWhite);
    // No antialiased in-between colours anywhere.
    c.pen.color = clBlue;
    c.MoveTo(0, 0);
    c.LineTo(59, 39);
    EXPECT_EQ(Count(img, clWhite) + Count(img, clRed) + Count(img, clBlue), 60 * 40);
}

// A fill bounded by a blue frame blanks the inside and leaves the outside.
TEST(Canvas, FloodFillStopsAtTheBorderColour)
{
    QImage img = Blank();
    plat::Canvas c(img);
    c.pen.color = clBlue;
    c.pen.width = 1;
    c.MoveTo(10, 10);
    c.LineTo(40, 10);
    c.LineTo(40, 30);
    c.LineTo(10, 30);
    c.LineTo(10, 10);
    c.pen.color = clRed; // a curve inside, in another colour
    c.MoveTo(15, 20);
    c.LineTo(35, 20);
    c.brush.color = clYellow;
    c.FloodFill(25, 15, clBlue);
    EXPECT_EQ(img.pixelColor(25, 20), clYellow); // the red curve is filled over
    EXPECT_EQ(img.pixelColor(11, 29), clYellow);
    EXPECT_EQ(img.pixelColor(10, 20), clBlue);
    EXPECT_EQ(img.pixelColor(5, 5), clWhite);
    EXPECT_EQ(img.pixelColor(45, 35), clWhite);
    EXPECT_EQ(Count(img, clYellow), 29 * 19);
}

TEST(Canvas, FloodFillWithoutABorderFillsEverything)
{
    QImage img = Blank();
    plat::Canvas c(img);
    c.pen.color = clRed;
    c.MoveTo(0, 20);
    c.LineTo(59, 20);
    c.brush.color = clWhite;
    c.FloodFill(30, 20, clBlue);
    EXPECT_EQ(Count(img, clWhite), 60 * 40);
    // A start on the border colour or outside the image does nothing.
    c.pen.color = clBlue;
    c.MoveTo(0, 0);
    c.LineTo(59, 0);
    c.brush.color = clLime;
    c.FloodFill(3, 0, clBlue);
    c.FloodFill(-1, 5, clBlue);
    c.FloodFill(60, 5, clBlue);
    EXPECT_EQ(Count(img, clLime), 0);
}

TEST(Canvas, FloodFillWithTheColourAlreadyThereEnds)
{
    QImage img = Blank(300, 300);
    plat::Canvas c(img);
    c.brush.color = clWhite;
    c.FloodFill(150, 150, clBlue);
    EXPECT_EQ(Count(img, clWhite), 300 * 300);
}

TEST(Canvas, ShapesUseBrushAndPen)
{
    QImage img = Blank();
    plat::Canvas c(img);
    c.pen.color = clBlack;
    c.brush.color = clAqua;
    c.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(img.pixelColor(10, 10), clBlack);
    EXPECT_EQ(img.pixelColor(15, 15), clAqua);
    EXPECT_EQ(img.pixelColor(20, 20), clWhite); // right and bottom edges excluded
    c.brush.style = plat::BrushStyle::Clear;
    c.Ellipse(30, 5, 50, 25);
    EXPECT_EQ(img.pixelColor(40, 15), clWhite);
    EXPECT_EQ(img.pixelColor(40, 5), clBlack);
}

// The drawing of a canvas, replayed on a blank image of its size, repeats
// the canvas's pixels: the same shapes at the same coordinates.
QImage Replayed(const plat::Drawing& d)
{
    QImage img(d.Size(), QImage::Format_RGB32);
    img.fill(clBlack);
    QPainter p(&img);
    d.Replay(p);
    return img;
}

// The pixels of `a` that `b` does not repeat at their place or next to it
// (a rasteriser may put a pixel of a slanting line on its other side), and
// the same the other way round.
int Differing(const QImage& a, const QImage& b)
{
    const auto unmatched = [](const QImage& from, const QImage& in) {
        int n = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                bool found = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        found = found || (in.valid(x + dx, y + dy) && in.pixel(x + dx, y + dy) == from.pixel(x, y));
                n += !found;
            }
        return n;
    };
    return unmatched(a, b) + unmatched(b, a);
}

TEST(CanvasDrawing, ReplayRepeatsThePixelsOfEveryOperation)
{
    QImage img(120, 90, QImage::Format_RGB32);
    plat::Canvas c(img);
    c.FillAll(clWhite);
    c.pen.color = clBlue;
    c.pen.width = 3;
    c.MoveTo(0, 0);
    c.LineTo(119, 0);
    c.LineTo(119, 89);
    c.LineTo(0, 89);
    c.LineTo(0, 0);
    c.pen.width = 1;
    c.pen.color = clRed;
    c.MoveTo(10, 70);
    for (int x = 10; x <= 110; x += 5)
        c.LineTo(x, 45 + static_cast<int>(25 * std::sin(x / 12.0)));
    c.pen.color = clGreen;
    c.pen.style = plat::PenStyle::Dash;
    c.MoveTo(5, 20);
    c.LineTo(115, 20);
    c.pen.style = plat::PenStyle::Solid;
    c.pen.color = clBlack;
    c.brush.color = clAqua;
    c.Rectangle(20, 30, 40, 50);
    c.brush.color = clYellow;
    c.Ellipse(60, 10, 80, 30);
    c.Arc(85, 50, 110, 80, 110, 65, 85, 65);
    c.TextOut(8, 4, "Ab");
    c.brush.color = clSilver;
    c.FloodFill(30, 40, clBlack); // inside the rectangle's outline
    const plat::Drawing* d = c.Recorded();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Size(), img.size());
    EXPECT_EQ(d->Background(), clWhite);
    const std::vector<plat::Mark> marks = d->Marks();
    ASSERT_EQ(marks.size(), 4u + 21u + 1u + 4u + 1u);
    const plat::Mark& text = marks[marks.size() - 2];
    ASSERT_EQ(text.kind, plat::Mark::Kind::Text);
    QImage probe = Blank();
    EXPECT_EQ(text.font.pixelSize(), QPainter(&probe).fontInfo().pixelSize()) << "kept at the size it had on the image";
    EXPECT_EQ(Differing(Replayed(*d), img), 0);
}

TEST(CanvasDrawing, AFloodFillIsKeptAsTheAreaOfThePixelsItFilled)
{
    QImage img(60, 40, QImage::Format_RGB32);
    plat::Canvas c(img);
    c.FillAll(clWhite);
    c.pen.color = clBlue;
    c.Ellipse(5, 5, 55, 35);
    c.pen.color = clRed;
    c.MoveTo(0, 20);
    c.LineTo(60, 12);
    c.brush.color = clYellow;
    c.FloodFill(30, 20, clBlue);
    ASSERT_NE(c.Recorded(), nullptr);
    const plat::Mark fill = c.Recorded()->Marks().back();
    ASSERT_EQ(fill.kind, plat::Mark::Kind::Area);
    EXPECT_EQ(fill.brush.color, clYellow);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(fill.area.contains(QPointF(x + 0.5, y + 0.5)), img.pixelColor(x, y) == clYellow) << x << "," << y;
}

TEST(CanvasDrawing, IsKeptOnlyWhileEveryChangeGoesThroughTheCanvas)
{
    QImage img = Blank();
    plat::Canvas c(img);
    c.MoveTo(0, 0);
    c.LineTo(10, 10);
    EXPECT_EQ(c.Recorded(), nullptr) << "what lay under the first mark is not known";
    c.FillAll(clWhite);
    ASSERT_NE(c.Recorded(), nullptr);
    EXPECT_TRUE(c.Recorded()->Marks().empty());
    c.LineTo(20, 10);
    c.pen.color = clBlue;
    c.FloodFill(20, 10, clBlack); // starts on the border colour: nothing filled
    ASSERT_NE(c.Recorded(), nullptr);
    EXPECT_EQ(c.Recorded()->Marks().size(), 1u);
    (void)std::as_const(img).pixel(3, 3); // reading changes nothing
    EXPECT_NE(c.Recorded(), nullptr);

    img.setPixel(3, 3, qRgb(0, 0, 0));
    EXPECT_EQ(c.Recorded(), nullptr);
    c.LineTo(30, 30);
    EXPECT_EQ(c.Recorded(), nullptr) << "not taken up again by a later mark";
    c.FillAll(clWhite);
    EXPECT_NE(c.Recorded(), nullptr);
    img = Blank();
    EXPECT_EQ(c.Recorded(), nullptr) << "the image replaced";
}

// A saved state put back gives the picture as it was saved, pixels, pen,
// brush, pen position and record of marks alike: drawing on from it gives
// what drawing on then would have given, and a record that was not current
// when saved is not current after the restore.
TEST(CanvasState, RestoreBringsBackThePictureSoThatDrawingOnGivesTheSame)
{
    QImage a = Blank(), b = Blank();
    plat::Canvas ca(a), cb(b);
    for (plat::Canvas* c : {&ca, &cb}) {
        c->FillAll(clWhite);
        c->pen = {clBlue, 3, plat::PenStyle::Solid};
        c->MoveTo(5, 5);
        c->LineTo(50, 30);
    }
    const plat::Canvas::State saved = ca.Save();
    // Something else drawn over it, with other settings, then put back.
    ca.pen = {clRed, 1, plat::PenStyle::Dot};
    ca.brush = {clLime, plat::BrushStyle::Solid};
    ca.Ellipse(10, 10, 40, 30);
    ca.MoveTo(59, 0);
    ASSERT_NE(a, b);
    ca.Restore(saved);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ca.pen, cb.pen);
    EXPECT_EQ(ca.brush, cb.brush);
    EXPECT_EQ(ca.PenPos(), cb.PenPos());
    // Drawing on from both.
    for (plat::Canvas* c : {&ca, &cb})
        c->LineTo(20, 35);
    EXPECT_EQ(a, b);
    ASSERT_NE(ca.Recorded(), nullptr);
    ASSERT_NE(cb.Recorded(), nullptr);
    EXPECT_EQ(ca.Recorded()->Marks(), cb.Recorded()->Marks());

    // A picture changed behind the canvas's back has no record to bring back.
    a.setPixel(1, 1, qRgb(0, 0, 0));
    const plat::Canvas::State unrecorded = ca.Save();
    ca.FillAll(clWhite);
    ca.Restore(unrecorded);
    EXPECT_EQ(ca.Recorded(), nullptr);
    EXPECT_EQ(a.pixelColor(1, 1), clBlack);
}

// An animation draws the same shapes over and over: the drawing keeps each
// once, at the place of its last drawing, and still repeats the pixels.
TEST(CanvasDrawing, LinesGivenTheirExactPointsKeepTheirPixelsAndAreDrawnAgainThroughThePoints)
{
    QImage plain = Blank(), exact = Blank();
    plat::Canvas a(plain), b(exact);
    a.FillAll(clWhite);
    b.FillAll(clWhite);
    a.MoveTo(0, 5);
    a.LineTo(40, 5);
    a.LineTo(40, 30);
    b.MoveTo(0, 5, QPointF(0, 5.0));
    b.LineTo(40, 5, QPointF(40.0, 5.0));
    b.LineTo(40, 30, QPointF(40.0, 30.0));
    EXPECT_EQ(plain, exact) << "the same pixels";
    ASSERT_NE(b.Recorded(), nullptr);
    const auto at10 = [](const plat::Drawing& d) {
        QImage out(600, 400, QImage::Format_RGB32);
        QPainter p(&out);
        p.scale(10, 10);
        d.Replay(p);
        return out;
    };
    const QImage fine = at10(*b.Recorded()), centred = at10(*a.Recorded());
    // The exact line lies on y = 5 (rows 45 to 54 at ten times), the line
    // through the pixels' centres on y = 5.5 (rows 50 to 59).
    EXPECT_EQ(fine.pixelColor(200, 46), clBlack);
    EXPECT_EQ(fine.pixelColor(200, 57), clWhite);
    EXPECT_EQ(centred.pixelColor(200, 46), clWhite);
    EXPECT_EQ(centred.pixelColor(200, 57), clBlack);
    // Drawn on from one another, as one polyline.
    EXPECT_EQ(fine.pixelColor(400, 200), clBlack);
}

TEST(CanvasDrawing, MarksDrawnAgainReplaceTheirEarlierCopies)
{
    QImage img(100, 60, QImage::Format_RGB32);
    plat::Canvas c(img);
    c.FillAll(clWhite);
    const auto curve = [&] {
        c.pen.color = clRed;
        c.MoveTo(5, 30);
        for (int x = 10; x <= 95; x += 5)
            c.LineTo(x, 30 + static_cast<int>(20 * std::sin(x / 10.0)));
    };
    curve();
    const std::size_t once = c.Recorded()->Marks().size();
    for (int frame = 0; frame < 500; ++frame) {
        const int prev = 10 + (frame + 17) % 18 * 5, now = 10 + frame % 18 * 5;
        c.pen.color = c.brush.color = clWhite;
        c.Ellipse(prev - 3, 27, prev + 3, 33);
        c.pen.color = c.brush.color = clBlue;
        c.Ellipse(now - 3, 27, now + 3, 33);
        curve();
    }
    const std::vector<plat::Mark> marks = c.Recorded()->Marks();
    EXPECT_LE(marks.size(), once + 18) << "a marker per place, shown or wiped";
    EXPECT_EQ(marks.back().to, c.PenPos()) << "the curve drawn last stays last";
    EXPECT_EQ(Differing(Replayed(*c.Recorded()), img), 0);

    // Dropping the earlier copy of a mark keeps what was drawn over it.
    c.FillAll(clWhite);
    c.pen.color = clRed;
    c.MoveTo(0, 10);
    c.LineTo(99, 10);
    c.pen.color = clBlue;
    c.MoveTo(50, 0);
    c.LineTo(50, 59);
    c.pen.color = clRed;
    c.MoveTo(0, 10);
    c.LineTo(99, 10);
    ASSERT_EQ(c.Recorded()->Marks().size(), 2u);
    EXPECT_EQ(c.Recorded()->Marks()[0].pen.color, clBlue);
    EXPECT_EQ(img.pixelColor(50, 10), clRed);
    EXPECT_EQ(Replayed(*c.Recorded()).pixelColor(50, 10), clRed);
    // So does a mark of the same shape in other colours; text, blended
    // with what lies under it, is kept.
    c.pen.color = clGreen;
    c.MoveTo(0, 10);
    c.LineTo(99, 10);
    c.TextOut(5, 30, "x");
    c.TextOut(5, 30, "x");
    ASSERT_EQ(c.Recorded()->Marks().size(), 4u);
    EXPECT_EQ(c.Recorded()->Marks()[1].pen.color, clGreen);
    EXPECT_EQ(Replayed(*c.Recorded()).pixelColor(50, 10), clGreen);
}

// A picture cleared by a fill and drawn anew, over and over, keeps only
// what still shows: the frame the fill stops at, the fill, the last curve.
TEST(CanvasDrawing, AFillDropsTheMarksItPaintsOverWhole)
{
    QImage img(100, 60, QImage::Format_RGB32);
    plat::Canvas c(img);
    c.FillAll(clWhite);
    c.pen.color = clBlue;
    c.pen.width = 3;
    c.MoveTo(0, 0);
    c.LineTo(99, 0);
    c.LineTo(99, 59);
    c.LineTo(0, 59);
    c.LineTo(0, 0);
    c.pen.width = 1;
    for (int k = 0; k < 20; ++k) {
        c.pen.color = clRed;
        c.MoveTo(5, 30);
        for (int x = 10; x <= 95; x += 5)
            c.LineTo(x, 30 + static_cast<int>((5 + k) * std::sin(x / 10.0)));
        c.brush.color = clWhite;
        c.FloodFill(50, 5, clBlue);
    }
    c.pen.color = clRed;
    c.MoveTo(5, 30);
    c.LineTo(95, 20);
    const std::vector<plat::Mark> marks = c.Recorded()->Marks();
    ASSERT_EQ(marks.size(), 4u + 1u + 1u);
    EXPECT_EQ(marks[4].kind, plat::Mark::Kind::Area);
    EXPECT_EQ(Differing(Replayed(*c.Recorded()), img), 0);
}

TEST(Controls, EventRulesForCodeChanges)
{
    QLineEdit edit;
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
    edit.setText("14");
    edit.setText("14"); // same text: no change event
    edit.setText("");
    EXPECT_EQ(changes, 2);

    plat::RadioGroup group("Valve type", {"Inside adm.", "Outside adm."});
    int clicks = 0;
    QObject::connect(&group, &plat::RadioGroup::Click, [&] { ++clicks; });
    group.SetItemIndex(1);
    group.SetItemIndex(1); // already there: no click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Button(1)->isChecked());
    group.SetItemIndex(-1); // no choice: no click
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(group.Button(1)->isChecked());
    group.SetItemIndex(1); // moves to an item again
    EXPECT_EQ(clicks, 2);
    group.Button(0)->click();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(group.ItemIndex(), 0);

    QCheckBox box;
    int boxClicks = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++boxClicks; });
    box.setChecked(true);
    box.setChecked(true);
    box.setChecked(false);
    EXPECT_EQ(boxClicks, 2);
}

TEST(Controls, AbsolutePlacement)
{
    QWidget form;
    QLabel label("x", &form);
    plat::Place(&label, 13, 195, 60, 13);
    EXPECT_EQ(label.geometry(), QRect(13, 195, 60, 13));
}

TEST(Printing, FormImageGoesToThePage)
{
    QTemporaryDir dir;
    QWidget form;
    form.resize(200, 120);
    QLabel label("RESULTS", &form);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("form.pdf"));
    ASSERT_TRUE(plat::PrintForm(form, printer));
    EXPECT_GT(QFileInfo(dir.filePath("form.pdf")).size(), 500);
}

// A picture with a slanting line, a circle and a fill, as the forms draw.
void DrawSomething(plat::ImageBox& box)
{
    plat::Canvas& c = box.GetCanvas();
    c.pen.color = clBlue;
    c.pen.width = 3;
    c.MoveTo(0, 0);
    c.LineTo(box.width(), 0);
    c.pen.width = 1;
    c.pen.color = clRed;
    c.MoveTo(5, 35);
    c.LineTo(55, 7);
    c.pen.color = clBlack;
    c.Ellipse(20, 10, 40, 30);
}

// The picture control as a device of `scale` pixels per pixel of the
// picture shows it: drawn again from what its canvas recorded.
QImage RenderedAt(plat::ImageBox& box, double scale)
{
    QImage out(qRound(box.width() * scale), qRound(box.height() * scale), QImage::Format_RGB32);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::white);
    box.render(&out);
    return out;
}

QImage ReplayedAt(const plat::ImageBox& box, double scale)
{
    QImage out(qRound(box.width() * scale), qRound(box.height() * scale), QImage::Format_RGB32);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::white);
    QPainter p(&out);
    box.GetCanvas().Recorded()->Replay(p);
    return out;
}

TEST(ImageBox, OnADeviceOfAnotherResolutionThePictureIsDrawnAtThatResolutionNotEnlarged)
{
    plat::ImageBox box(60, 40, clWhite);
    DrawSomething(box);
    // At 100 % the bitmap itself.
    EXPECT_EQ(RenderedAt(box, 1.0), box.Image());
    for (const double scale : {1.5, 2.0, 3.0}) {
        const QImage shown = RenderedAt(box, scale);
        EXPECT_EQ(shown, ReplayedAt(box, scale)) << scale;
        // Not the bitmap enlarged: the slanting line has more steps than the
        // bitmap's pixels.
        const QImage enlarged = box.Image()
                                    .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_NE(shown.convertToFormat(QImage::Format_RGB32), enlarged) << scale;
        // Within the device pixels of one picture pixel the slanting line
        // still climbs (an enlarged bitmap repeats one column).
        const int whole = static_cast<int>(scale);
        if (whole == scale) {
            int climbs = 0;
            for (int x = 1; x < shown.width(); ++x) {
                if (x % whole == 0)
                    continue;
                for (int y = 0; y < shown.height(); ++y)
                    if ((shown.pixelColor(x, y) == clRed) != (shown.pixelColor(x - 1, y) == clRed)) {
                        ++climbs;
                        break;
                    }
            }
            EXPECT_GT(climbs, 20) << scale;
        }
    }
    // A picture changed other than through its canvas is shown as it holds it.
    box.Image().setPixel(30, 20, qRgb(0, 255, 0));
    const QImage changed = RenderedAt(box, 2.0);
    EXPECT_EQ(changed.pixelColor(61, 41), QColor(0, 255, 0));
}

// The objects of a PDF file of a type, e.g. "/Page" (not "/Pages").
int PdfObjects(const QByteArray& pdf, const char* type)
{
    const QRegularExpression re(QString("/Type\\s*%1(?![A-Za-z])").arg(QRegularExpression::escape(type)));
    int n = 0;
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

int PdfImages(const QByteArray& pdf)
{
    const QRegularExpression re("/Subtype\\s*/Image");
    int n = 0;
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

TEST(Printing, TheFormAndItsPicturesGoToThePdfAsVectorsAndTheFiguresOnPagesOfTheirOwn)
{
    QTemporaryDir dir;
    QWidget form;
    form.resize(200, 120);
    QLabel label("RESULTS", &form);
    plat::ImageBox box(60, 40, clWhite);
    box.setParent(&form);
    box.move(100, 60);
    DrawSomething(box);
    plat::Figure figure;
    figure.title = "A picture";
    figure.plot = box.Image().size();
    figure.paint = plat::PaintCanvas(box.GetCanvas());
    figure.x = {0, 6, 1, "x (in)", {}};
    figure.y = {0, 4, 1, "y (in)", {}};
    figure.key = {{"Red line", {clRed, 1, plat::PenStyle::Solid}}};
    ASSERT_TRUE(plat::SaveFormAsPdf(form, dir.filePath("form.pdf"), {figure, figure}));
    QFile file(dir.filePath("form.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(PdfObjects(pdf, "/Page"), 3) << "the form, then the figures";
    EXPECT_EQ(PdfImages(pdf), 0) << "no bitmap: the form's texts, lines and picture are drawn as vectors";

    // A picture changed behind its canvas's back goes as its bitmap.
    box.Image().setPixel(3, 3, qRgb(0, 0, 0));
    ASSERT_TRUE(plat::SaveFormAsPdf(form, dir.filePath("bitmap.pdf")));
    QFile bitmap(dir.filePath("bitmap.pdf"));
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QByteArray withBitmap = bitmap.readAll();
    EXPECT_EQ(PdfObjects(withBitmap, "/Page"), 1);
    EXPECT_GE(PdfImages(withBitmap), 1);
}

TEST(Printing, TheFormFillsThePageAtTheDevicesResolution)
{
    QWidget form;
    form.resize(200, 100);
    QWidget black(&form);
    black.setGeometry(10, 10, 20, 20);
    black.setAutoFillBackground(true);
    QPalette pal = black.palette();
    pal.setColor(QPalette::Window, Qt::black);
    black.setPalette(pal);
    for (const int dpi : {96, 300, 1200}) {
        // A page of 1200 x 900 pixels: the form six times its size.
        QImage page(1200, 900, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter p(&page);
        plat::PaintFormOnPage(p, form);
        p.end();
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 20)
                    ink |= QRect(x, y, 1, 1);
        EXPECT_EQ(ink, QRect(60, 60, 120, 120)) << dpi << " dpi";
    }
}

TEST(Figure, ScalesFromTheirTicksAndAFileNameWithoutForbiddenCharacters)
{
    plat::Figure f;
    f.plot = {200, 100};
    f.x = {0, 1, 0.25, "x", {}};
    f.y = {0, 1.2, 0.2, "y", {}};
    EXPECT_EQ(f.Zoom(), 3) << "about 800 pixels, at most three times";
    f.plot = {500, 250};
    EXPECT_EQ(f.Zoom(), 2);
    const QRect plot = plat::FigurePlotRect(f, 2);
    const QSize size = plat::FigureSize(f, 2);
    EXPECT_EQ(plot.size(), QSize(1000, 500));
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(plot));
    EXPECT_GT(plot.left(), 20) << "room for the numbers of the scale";
    EXPECT_GT(size.height() - plot.bottom(), 30) << "and for the numbers and title below";
    EXPECT_EQ(plat::FileNamePart(" Oval 4-6-2/\"Castle\": 8 deg "), "Oval 4-6-2 Castle 8 deg");
}

TEST(Locale, DecimalSeparatorFollowsTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(plat::LocaleDecimalSeparator(), ',');
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(plat::LocaleDecimalSeparator(), '.');
    QLocale::setDefault(saved);
}

} // namespace
