// The Kestrow program.
#include "KestrowCli.h"

#include <iostream>

int main(int argc, char** argv) { return kestrow::RunKestrowBatch(argc, argv, std::cout, std::cerr); }
