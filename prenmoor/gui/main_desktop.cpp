/*
 * Hands the arguments straight to the desktop program, with no headless branch.
 */
#include "PrenmoorDesktop.h"

int main(int argc, char** argv) { return prenmoor::gui::RunPrenmoorDesktop(argc, argv); }
