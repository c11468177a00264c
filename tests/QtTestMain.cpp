// Test main for window tests: a QApplication on the offscreen platform with
// the programs' embedded fonts, as the programs have them. The machine's
// fonts are hidden (a font configuration without font folders, unless the
// environment names another), so the windows measure and draw the same on
// any machine.
#include "Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("FONTCONFIG_FILE", STEAM_TEST_FONTCONFIG, 0);
    QApplication app(argc, argv);
    if (!plat::UseEmbeddedFonts()) {
        std::fprintf(stderr, "the embedded fonts could not be loaded\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
