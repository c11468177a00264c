// Prenmoor: without options the desktop program (when built with its
// windows); with options the headless performance run and its help.
#include "PrenmoorBatch.h"

#ifdef PRENMOOR_DESKTOP
#include "PrenmoorDesktop.h"
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifdef PRENMOOR_DESKTOP
    if (argc <= 1)
        return prenmoor::gui::RunPrenmoorDesktop(argc, argv);
#endif
    return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr);
}
