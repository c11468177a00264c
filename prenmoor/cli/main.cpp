// Prenmoor built without its windows: the headless performance run, the
// performance map and their help (no pictures).
#include "PrenmoorBatch.h"

#include <iostream>

int main(int argc, char** argv) { return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr); }
