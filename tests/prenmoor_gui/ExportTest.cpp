// "Performance map" of the engine-definition form, and the run's plots saved
// as pictures (PNG, SVG) and data (CSV) from the display and the plot windows.
#include "GuiFixture.h"
#include <QMenu>
#include "MapWindow.h"
#include "PlotExport.h"
#include "PrenmoorBatch.h"
#include "../FigurePicture.h"
#include "../SvgPicture.h"

#include <sstream>

#include <QImage>
#include <QLabel>

namespace prenmoor::gui::test {
namespace {

// Each test gets its own folder and a freshly started set of forms, so no run, card or saved file
// carries over from one test to the next.
class PrenmoorExport : public ::testing::Test {
protected:
    // Declared before the program: members are destroyed in reverse order, so the forms are gone
    // before the folder and the working directory they use.
    WorkFolder folder;
    Program p;
    // The samples are copied before the forms are made, so the engine file is already in the
    // working directory when the program starts.
    void SetUp() override
    {
        folder.CopySamples();
        p.Start();
    }
    // Runs the sample locomotive at 40 mph with a cover temperature of 150. The speed is typed
    // afresh, so a later call returns to 40 after a test has run at 70.
    void Perform()
    {
        p.Pick("Pacific 20x28");
        p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "40");
        p.Type(Named<QLineEdit>(*p.main, "Ed_Tcover"), "150");
        Named<QPushButton>(*p.main, "BtnPerform")->click();
        // A fatal failure leaves only this helper and the calling test goes on. The message is
        // evaluated only on failure, so front() is not reached while the list is empty.
        ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    }
};

TEST_F(PrenmoorExport, PerformanceMapOpensTheMapWindowForTheEnginePicked)
{
    Named<QAction>(*p.main, "ActMap")->trigger();
    // Without an engine the action makes no window and shows one message instead.
    EXPECT_EQ(p.main->Map(), nullptr) << "no engine picked yet";
    ASSERT_EQ(p.ui.Texts().size(), 1u);

    // The message of the first attempt is dropped, so the check after the second trigger sees only
    // what that one shows.
    p.ui.shown.clear();
    p.Pick("Pacific 20x28");
    Named<QAction>(*p.main, "ActMap")->trigger();
    EXPECT_TRUE(p.ui.Texts().empty());
    ASSERT_NE(p.main->Map(), nullptr);
    EXPECT_TRUE(p.main->Map()->isVisible());
    bool named = false;
    // The labels are searched by their text, so it does not matter which of them carries the
    // engine's name.
    for (QLabel* l : p.main->Map()->findChildren<QLabel*>())
        named = named || l->text().contains("Pacific 20x28");
    EXPECT_TRUE(named) << "the map is of the engine picked";
    // On the form's context menu, and in the Study menu of its menu bar.
    EXPECT_EQ(p.main->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Under ActionsContextMenu Qt builds the context menu from the widget's own actions, so the
    // policy and this entry are both needed for the item to appear there.
    EXPECT_TRUE(p.main->actions().contains(Named<QAction>(*p.main, "ActMap")));
    EXPECT_TRUE(Named<QMenu>(*p.main, "MenuStudy")->actions().contains(Named<QAction>(*p.main, "ActMap")));
}

using svgtest::PlotPart;

// The plot of the picture repeats the pixels shown, give or take a pixel
// (and antialiasing, for `least` < 1): the back end's red curve, and all
// the others.
void ExpectPlotRepeats(const QImage& plot, const QImage& shown, double least)
{
    // The share is asked both ways round: the first way fails when part of the shown curve is
    // missing from the plot, the second when the plot has red where the screen has none.
    EXPECT_GE(svgtest::ShareRepeated(shown, plot, plat::colors::clRed), 0.95) << "the back end's curve";
    EXPECT_GE(svgtest::ShareRepeated(plot, shown, plat::colors::clRed), 0.95) << "red only where the pixels are";
    // These two take the limit of the caller, while the red curve alone keeps the fixed 0.95.
    EXPECT_GE(svgtest::ShareRepeated(shown, plot), least) << "the whole picture";
    EXPECT_GE(svgtest::ShareRepeated(plot, shown), least) << "the whole picture";
}

// The SVG draws the picture as vectors, no image embedded, with its title,
// scales and key as text; rendered, its plot repeats the pixels shown.
void ExpectVectorPicture(const char* name, const plat::Figure& f, const QImage& shown, const WorkFolder& folder)
{
    const std::string svg = folder.Read(name);
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    // A raster image embedded in an SVG is normally written as a data:image URI, so its absence
    // together with a polyline shows that the curves are real vectors.
    EXPECT_EQ(svg.find("data:image"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // The texts are looked for in escaped form, because characters such as & and < cannot stand as
    // they are in XML. The key must have at least one entry for front() and back().
    for (const QString& t : {f.title, f.x.title, f.y.title, f.key.front().text, f.key.back().text})
        EXPECT_NE(svg.find(t.toHtmlEscaped().toStdString()), std::string::npos) << t.toStdString();
    // Rendered at the size the saved PNG has, so that the same plot rectangle can be cut out of
    // either picture.
    const QImage drawn = svgtest::RenderSvg(name, plat::FigureSize(f, f.Zoom()));
    ASSERT_FALSE(drawn.isNull());
    // Slightly looser than the 0.999 asked of the PNG, since a rendered vector line need not fall
    // on quite the same pixels.
    ExpectPlotRepeats(PlotPart(drawn, f), shown, 0.995);
}

// The picture saved is the one shown, enlarged inside its scales: PNG at a
// resolution for a page, SVG as vectors.
void ExpectSavedPictures(const std::function<bool(const QString&, QString&)>& save, const plat::Figure& f,
                         const QImage& shown, const WorkFolder& folder)
{
    QString problem;
    // The name is relative, so the file lands in the test's own folder. Only the ending of the
    // name differs between this call and the SVG one below, and it selects the format.
    ASSERT_TRUE(save("plot.png", problem)) << problem.toStdString();
    // Both images are brought to RGB32 so that a different storage format or alpha channel does
    // not count as a difference.
    const QImage png = QImage("plot.png").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(png.size(), plat::FigureSize(f, f.Zoom()));
    // With a shown image 221 pixels wide, for example, the plot inside the scales must be at least
    // 442 pixels wide. The scales and the key come on top of that.
    EXPECT_GE(plat::FigurePlotRect(f, f.Zoom()).width(), 2 * shown.width()) << "enlarged for a page";
    ExpectPlotRepeats(PlotPart(png, f), shown.convertToFormat(QImage::Format_RGB32), 0.999);
    ASSERT_TRUE(save("plot.svg", problem)) << problem.toStdString();
    ExpectVectorPicture("plot.svg", f, shown.convertToFormat(QImage::Format_RGB32), folder);
}

// Header naming columns and units, one CR LF row per crank degree 1 ... 359.
void ExpectSavedData(const std::function<bool(const QString&, QString&)>& save, const std::string& header,
                     const WorkFolder& folder)
{
    QString problem;
    ASSERT_TRUE(save("plot.csv", problem)) << problem.toStdString();
    const std::string csv = folder.Read("plot.csv");
    // The two extra characters are the CR LF, so the header must end exactly there, with no
    // further column after it.
    EXPECT_EQ(csv.substr(0, header.size() + 2), header + "\r\n");
    std::size_t lines = 0;
    // Counts line ends, stepping two characters past each pair found.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2))
        ++lines;
    // One header and 359 rows make 360 line ends, which also means that the last row must be
    // terminated.
    EXPECT_EQ(lines, 360u);
    // The first row starts straight after the header's CR LF, and with degree 1 rather than 0.
    EXPECT_EQ(csv.substr(header.size() + 2, 2), "1,");
}

TEST_F(PrenmoorExport, APlotDrawnBeforeAnyRunIsSavedUnderItsOwnNameWithoutARun)
{
    Named<QPushButton>(*p.display, "BtValve")->click(); // the data of no run
    const plat::Figure f = p.valve->Picture();
    EXPECT_EQ(f.title, "Pressure near the dead centres");
    // With no run to name, each key entry must still have a text of its own.
    for (const plat::KeyEntry& k : f.key)
        EXPECT_FALSE(k.text.isEmpty());
    QString problem;
    EXPECT_TRUE(p.valve->SavePicture("plot.png", problem)) << problem.toStdString();
    // The suggested name is the bare title here; engine and speed are appended only for runs on
    // the card.
    EXPECT_EQ(p.display->SuggestedCardName(), "Indicator card");
}

TEST_F(PrenmoorExport, CardPressureAndFilmAreSavedAsPicturesAndData)
{
    QString problem;
    // Data, unlike a picture, needs a run: the save is refused and the reason is handed back in
    // the second argument.
    EXPECT_FALSE(p.display->SaveCardData("card.csv", problem)) << "no card before a run";
    EXPECT_FALSE(problem.isEmpty());
    Perform();
    // Both plot windows are opened after the run, so that their image boxes hold its curves before
    // they are compared with the saved files.
    Named<QPushButton>(*p.display, "BtValve")->click();
    Named<QPushButton>(*p.display, "BtFilm")->click();
    // Shared by the card and the pressure plot, which save the same columns.
    const std::string pressure =
        "crank_angle_deg (deg),x_front (fraction of stroke),p_ratio_front (cylinder / chest "
        "pressure),x_back (fraction of stroke),p_ratio_back (cylinder / chest pressure)";
    {
        // The same helpers run for three windows, and the trace tells which of them a failure
        // belongs to.
        SCOPED_TRACE("indicator card");
        TDisplayForm* d = p.display;
        ExpectSavedPictures([d](const QString& f, QString& e) { return d->SaveCardPicture(f, e); }, d->CardPicture(),
                            Named<plat::ImageBox>(*d, "IndCard")->Image(), folder);
        EXPECT_EQ(d->CardPicture().title, "Indicator card: Pacific 20x28, 40 mph");
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(d->CardPicture().y2.has_value()) << "the pressure also in psig";
        // Gauge pressure counts from the atmosphere, about 14.7 psi, so the foot of the second
        // scale reads about -14.7.
        EXPECT_NEAR(d->CardPicture().y2->from, -14.7, 0.1) << "0 absolute";
        ExpectSavedData([d](const QString& f, QString& e) { return d->SaveCardData(f, e); }, pressure, folder);
    }
    {
        SCOPED_TRACE("pressure");
        TValveForm* v = p.valve;
        ExpectSavedPictures([v](const QString& f, QString& e) { return v->SavePicture(f, e); }, v->Picture(),
                            Named<plat::ImageBox>(*v, "Card")->Image(), folder);
        ExpectSavedData([v](const QString& f, QString& e) { return v->SaveData(f, e); }, pressure, folder);
        EXPECT_TRUE(Named<QPushButton>(*v, "BtSavePicture")->isVisible());
        // The save buttons must not cover this one. Geometry is relative to the parent, so the
        // comparison holds only for controls on the same parent.
        const QRect clear = Named<QPushButton>(*v, "Button1")->geometry();
        EXPECT_FALSE(Named<QPushButton>(*v, "BtSavePicture")->geometry().intersects(clear));
        EXPECT_FALSE(Named<QPushButton>(*v, "BtSaveData")->geometry().intersects(clear));
    }
    {
        SCOPED_TRACE("film");
        TFilmForm* m = p.film;
        ExpectSavedPictures([m](const QString& f, QString& e) { return m->SavePicture(f, e); }, m->Picture(),
                            Named<plat::ImageBox>(*m, "ImFilm")->Image(), folder);
        ExpectSavedData([m](const QString& f, QString& e) { return m->SaveData(f, e); },
                        "crank_angle_deg (deg),x_front (fraction of stroke),film_front (mm),"
                        "x_back (fraction of stroke),film_back (mm)",
                        folder);
        // Both save buttons are checked against both older ones, four pairs in all.
        for (QPushButton* b : {Named<QPushButton>(*m, "BtSavePicture"), Named<QPushButton>(*m, "BtSaveData")})
            for (QPushButton* s : {Named<QPushButton>(*m, "BtClear"), Named<QPushButton>(*m, "BtPrint")})
                EXPECT_FALSE(b->geometry().intersects(s->geometry()));
    }
}

TEST_F(PrenmoorExport, TheCardSvgFollowsTheCardThroughClearAndTheRunsDrawnOverIt)
{
    Perform();
    p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "70");
    Named<QPushButton>(*p.main, "BtnPerform")->click();
    ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    // Clearing also starts the list of runs afresh: three runs are performed in this test, but
    // only the one after this click is counted below.
    Named<QPushButton>(*p.display, "BtnClose")->click(); // the card flooded white and framed in maroon
    Perform();                                           // drawn over the cleared card
    QString problem;
    ASSERT_TRUE(p.display->SaveCardPicture("card.svg", problem)) << problem.toStdString();
    EXPECT_EQ(p.display->CardRuns().size(), 1u) << "the runs since Clear";
    // The screen still shows the flood and the frame beneath the new curves, so the SVG has to
    // reproduce those steps as well as the run.
    ExpectVectorPicture("card.svg", p.display->CardPicture(),
                        Named<plat::ImageBox>(*p.display, "IndCard")->Image().convertToFormat(QImage::Format_RGB32),
                        folder);
}

TEST_F(PrenmoorExport, RunsDrawnOverTheCardAreToldApartInThePictureByStyleAndNamedInItsKey)
{
    Perform();
    p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "70");
    Named<QPushButton>(*p.main, "BtnPerform")->click();
    ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    const plat::Figure f = p.display->CardPicture();
    // The pointers refer to entries of f.key, so f has to outlive them and stay unchanged.
    std::vector<const plat::KeyEntry*> runs;
    for (const plat::KeyEntry& k : f.key)
        if (k.text.startsWith("Pacific 20x28, "))
            runs.push_back(&k);
    // Fatal, since both elements are indexed next.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->text, "Pacific 20x28, 40 mph");
    EXPECT_EQ(runs[1]->text, "Pacific 20x28, 70 mph");
    EXPECT_NE(runs[0]->pen.style, runs[1]->pen.style);
    EXPECT_TRUE(f.title.contains("2 runs")) << f.title.toStdString();
    EXPECT_TRUE(Named<plat::ImageBox>(*p.display, "IndCard")->toolTip().contains("Pacific 20x28, 70 mph"));
    // The names of the runs are joined in the order drawn, so files of different sets of runs get
    // different suggestions.
    EXPECT_EQ(p.display->SuggestedCardName(), "Indicator card Pacific 20x28, 40 mph Pacific 20x28, 70 mph");

    // The second run's curves are dashed: some of their pixels are white
    // where the screen's solid curve has ink, and none lies off the curve.
    QString problem;
    ASSERT_TRUE(p.display->SaveCardPicture("card.png", problem)) << problem.toStdString();
    const QImage plot = PlotPart(QImage("card.png").convertToFormat(QImage::Format_RGB32), f);
    const QImage shown = Named<plat::ImageBox>(*p.display, "IndCard")->Image().convertToFormat(QImage::Format_RGB32);
    // The two limits differ on purpose. Nearly all ink of the saved plot must lie on the screen's
    // ink, while the other way round the dashes leave some of the solid curve uncovered, so 0.99
    // is enough.
    EXPECT_GE(svgtest::ShareRepeated(plot, shown), 0.999);
    EXPECT_GE(svgtest::ShareRepeated(shown, plot), 0.99);
    int gaps = 0;
    // The same x and y are read in both images, so the plot cut from the file must have the size
    // of the image shown.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            gaps += shown.pixelColor(x, y) != Qt::white && plot.pixelColor(x, y) == Qt::white;
    EXPECT_GT(gaps, 20) << "the gaps of the dashes";
}

TEST_F(PrenmoorExport, BatchCardIsThePictureTheDisplayDrawsForTheSameRuns)
{
    // Two runs on the form: the second card drawn over the first.
    Perform();
    // The order of the speeds matters: the batch below gets 40,70 and must draw its cards in the
    // same sequence to give the same picture.
    p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "70");
    Named<QPushButton>(*p.main, "BtnPerform")->click();
    ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    QString problem;
    ASSERT_TRUE(p.display->SaveCardPicture("display.png", problem)) << problem.toStdString();
    ASSERT_TRUE(p.display->SaveCardPicture("display.svg", problem)) << problem.toStdString();
    // The form lets go of the result files, which a batch in its folder
    // would otherwise find busy.
    Named<QPushButton>(*p.main, "BtnExit")->click();

    // Runs the batch program in this process with the engine and cover temperature of the form's
    // runs, and returns its exit status. The standard output is collected but not looked at.
    const auto batch = [](std::vector<std::string> args, std::string& error, const CardPictureWriter& writer) {
        args.insert(args.begin(), {"prenmoor", "--batch", "--engine", "Pacific 20x28", "--cover", "150"});
        // The pointers are taken after the insertion, which may move the strings. They point into
        // args, which lives until the lambda returns.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        std::ostringstream out, err;
        const int status = RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err, writer);
        error = err.str();
        return status;
    };
    std::string error;
    ASSERT_EQ(batch({"--speed", "40,70", "--card", "batch.png"}, error, SaveCardPictureFile), 0) << error;
    // QImage compares pixels only between images of one format, hence the conversion on both
    // sides.
    EXPECT_EQ(QImage("batch.png").convertToFormat(QImage::Format_RGB32),
              QImage("display.png").convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(batch({"--speed", "40,70", "--card", "batch.svg"}, error, SaveCardPictureFile), 0) << error;
    // The two SVGs are compared as rendered pictures of equal size, so their text need not be
    // identical.
    EXPECT_EQ(svgtest::RenderSvg("batch.svg", QImage("batch.png").size()),
              svgtest::RenderSvg("display.svg", QImage("batch.png").size()));

    // A card that cannot be written gives status 1 and an error naming the file.
    EXPECT_EQ(batch({"--speed", "40", "--card", "no such folder/card.png"}, error, SaveCardPictureFile), 1);
    EXPECT_NE(error.find("card.png"), std::string::npos) << error;
    // Asking for a card without a writer gives a different status, 2, and leaves no file behind.
    EXPECT_EQ(batch({"--speed", "40", "--card", "card.png"}, error, {}), 2) << "no picture writer";
    EXPECT_FALSE(fs::exists("card.png"));
}

} // namespace
} // namespace prenmoor::gui::test
