#include "Canvas.h"
#include "Controls.h"
#include "Printing.h"
#include "QtUserInterface.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
