// Test main for the window tests on a screen of a given size: `--screen=WxH`
// or `--screen=WxH@SCALE` makes the offscreen platform's one screen W x H
// device pixels, seen through QT_SCALE_FACTOR=SCALE as the programs see a
// high-resolution screen at that scale.
#include "Fonts.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<char*> args;
    int width = 1024, height = 768;
    std::string scale;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--screen=", 9) == 0) {
            char at[32] = "";
            if (std::sscanf(a + 9, "%dx%d@%31s", &width, &height, at) < 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "%s: --screen=WxH[@SCALE] expected, not %s\n", argv[0], a);
                return 2;
            }
            scale = at;
        } else {
            args.push_back(argv[i]);
        }
    }
    QTemporaryDir dir;
    const std::string config = dir.path().toStdString() + "/screen.json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " << width
                          << ", \"height\": " << height << "}]}\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    if (!scale.empty())
        setenv("QT_SCALE_FACTOR", scale.c_str(), 1);
    else
        unsetenv("QT_SCALE_FACTOR");

    setenv("FONTCONFIG_FILE", STEAM_TEST_FONTCONFIG, 0);

    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(n, args.data());
    // The windows' sizes follow their texts: measure them in the fonts the
    // programs carry, whatever the machine has.
    if (!plat::UseEmbeddedFonts()) {
        std::fprintf(stderr, "the embedded fonts could not be loaded\n");
        return 1;
    }
    ::testing::InitGoogleTest(&n, args.data());
    return RUN_ALL_TESTS();
}
