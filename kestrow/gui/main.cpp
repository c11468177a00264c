// The Kestrow program: without options the desktop program; with options
// its command line, whose oval pictures are drawn by the results form's
// drawing code.
#include "Display.h"
#include "Fonts.h"
#include "KestrowCli.h"
#include "KestrowDesktop.h"
#include "ResultsForm.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (plat::cli::StartsDesktop(argc))
        return kestrow::gui::RunDesktop(argc, argv);
    // The oval picture needs an application object but no display.
    std::unique_ptr<QGuiApplication> app;
    const auto writeOval = [&](const kestrow::ResultsSession& session, const std::string& path, std::string& problem) {
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = std::make_unique<QGuiApplication>(argc, argv);
            plat::UseEmbeddedFonts();
        }
        return kestrow::gui::SaveOvalPictureFile(session, path, problem);
    };
    return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr, writeOval);
}
