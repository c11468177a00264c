// The Kestrow program: without options the desktop program; --batch,
// --list and --help run the headless front end.
#include "KestrowCli.h"

#ifdef KESTROW_DESKTOP
#include "KestrowDesktop.h"
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifdef KESTROW_DESKTOP
    if (!kestrow::IsBatchInvocation(argc, argv))
        return kestrow::gui::RunDesktop(argc, argv);
#endif
    return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr);
}
