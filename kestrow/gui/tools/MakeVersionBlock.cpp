// Writes the version block of the Kestrow executable as a C++ source that
// places it in the program's version section:
//
//   make_version_block VERSION OUTPUT.cpp      (VERSION as 1.4.0.0)
#include "VersionBlock.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_version_block VERSION OUTPUT.cpp\n");
        return 2;
    }
    const auto block = kestrow::gui::BuildVersionBlock(kestrow::gui::KestrowVersionInfo(argv[1]));
    std::ofstream out(argv[2]);
    out << "// Made at build time by make_version_block from the project version " << argv[1] << ".\n";
    out << "extern \"C\" __attribute__((used, aligned(4), section(\"" << kestrow::gui::VersionSectionName
        << "\"))) const unsigned char kestrow_version_block[" << block.size() << "] = {";
    for (std::size_t i = 0; i < block.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << static_cast<unsigned>(block[i]) << ",";
    out << "\n};\n";
    return out ? 0 : 1;
}
