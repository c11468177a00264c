// Kestrow built without its windows: the headless front end only (no oval
// pictures).
#include "KestrowCli.h"

#include <iostream>

int main(int argc, char** argv) { return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr); }
