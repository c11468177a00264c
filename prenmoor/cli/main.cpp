// Prenmoor: without options the desktop program (when built with its
// windows); with options the headless performance run, the performance map
// and their help.
#include "PrenmoorBatch.h"

#ifdef PRENMOOR_DESKTOP
#include "Fonts.h"
#include "PlotExport.h"
#include "PrenmoorDesktop.h"
#ifdef PRENMOOR_MAP_PICTURES
#include "MapCharts.h"
#endif

#include <QApplication>

#include <cstdlib>
#include <memory>
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifdef PRENMOOR_DESKTOP
    if (argc <= 1)
        return prenmoor::gui::RunPrenmoorDesktop(argc, argv);
    // The pictures are drawn by the windows' drawing code; it needs an
    // application object but no display.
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
    prenmoor::study::MapPictureWriter writeMap;
#ifdef PRENMOOR_MAP_PICTURES
    writeMap = [&](const std::vector<prenmoor::study::MapCell>& cells, bool loco, const std::string& heading,
                   const std::string& path, bool svg, std::string& problem) {
        offscreen();
        return prenmoor::gui::SaveMapPictureFile(cells, loco, heading, path, svg, problem);
    };
#endif
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr, writeCard, writeMap);
#else
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr);
#endif
}
