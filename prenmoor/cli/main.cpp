// Prenmoor: without options the desktop program (when built with its
// windows); with options the headless performance run and its help.
#include "PrenmoorBatch.h"

#ifdef PRENMOOR_DESKTOP
#include "PlotExport.h"
#include "PrenmoorDesktop.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifdef PRENMOOR_DESKTOP
    if (argc <= 1)
        return prenmoor::gui::RunPrenmoorDesktop(argc, argv);
#endif
#ifdef PRENMOOR_DESKTOP
    // The card picture is drawn by the windows' drawing code; it needs an
    // application object but no display.
    std::unique_ptr<QGuiApplication> app;
    const auto writeCard = [&](const std::vector<prenmoor::TCardData>& cards, const std::string& path,
                               std::string& problem) {
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
        return prenmoor::gui::SaveCardPictureFile(cards, path, problem);
    };
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr, writeCard);
#else
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr);
#endif
}
