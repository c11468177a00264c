// Prenmoor without windows: the headless performance run and its help.
#include "PrenmoorBatch.h"

#include <iostream>

int main(int argc, char** argv) { return prenmoor::RunPrenmoorBatch(argc, argv, std::cout, std::cerr); }
