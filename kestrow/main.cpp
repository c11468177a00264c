// The Kestrow program: without options the desktop program; with options
// the headless front end (--batch, --list, --schedule, --cutoff, --help; any
// other option is a wrong command line).
#include "KestrowCli.h"

#ifdef KESTROW_DESKTOP
#include "Fonts.h"
#include "KestrowDesktop.h"
#include "ResultsForm.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifdef KESTROW_DESKTOP
    if (!kestrow::IsBatchInvocation(argc, argv))
        return kestrow::gui::RunDesktop(argc, argv);
#endif
#ifdef KESTROW_DESKTOP
    // The oval picture is drawn by the results form's drawing code; it needs
    // an application object but no display.
    std::unique_ptr<QGuiApplication> app;
    const auto writeOval = [&](const kestrow::ResultsSession& session, const std::string& path,
                               std::string& problem) {
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = std::make_unique<QGuiApplication>(argc, argv);
            plat::UseEmbeddedFonts();
        }
        return kestrow::gui::SaveOvalPictureFile(session, path, problem);
    };
    return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr, writeOval);
#else
    return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr);
#endif
}
