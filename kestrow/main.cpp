// The Kestrow program. Until the windows are there it runs the headless
// sweep only; the windowed program hands --batch, --list and --help to the
// same function.
#include "KestrowBatch.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr);
}
