// Prenmoor: without options the desktop program; with options the headless
// performance run, the performance map and their help, whose pictures are
// drawn by the windows' drawing code.
#include "Display.h"
#include "Fonts.h"
#include "MapCharts.h"
#include "PlotExport.h"
#include "PrenmoorBatch.h"
#include "PrenmoorDesktop.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (plat::cli::StartsDesktop(argc))
        return prenmoor::gui::RunPrenmoorDesktop(argc, argv);
    // The pictures need an application object but no display.
    std::unique_ptr<QApplication> app;
    const auto offscreen = [&] {
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = std::make_unique<QApplication>(argc, argv);
            plat::UseEmbeddedFonts();
        }
    };
    const auto writeCard = [&](const std::vector<prenmoor::TCardData>& cards, const std::string& path,
                               std::string& problem) {
        offscreen();
        return prenmoor::gui::SaveCardPictureFile(cards, path, problem);
    };
    const prenmoor::study::MapPictureWriter writeMap = [&](const std::vector<prenmoor::study::MapCell>& cells,
                                                           bool loco, const std::string& heading,
                                                           const std::string& path, bool svg, std::string& problem) {
        offscreen();
        return prenmoor::gui::SaveMapPictureFile(cells, loco, heading, path, svg, problem);
    };
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr, writeCard, writeMap);
}
