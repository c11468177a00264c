// steamgen: writes the saturated-steam table BINPSTM.BIN from IAPWS-IF97.
//
//   steamgen [--text] [OUTPUT]
//
// OUTPUT defaults to BINPSTM.BIN in the working directory. --text also lists
// the table on standard output. The exit status is non-zero when the table
// fails its checks or cannot be written; nothing is written then.
#include "SteamTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string out = "BINPSTM.BIN";
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--text") == 0) {
            text = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << "usage: steamgen [--text] [OUTPUT]\n"
                         "Writes the saturated-steam table (375 rows at 0..374 C, 7 little-endian\n"
                         "doubles each: vf, vg m3/kg; hf, hg kJ/kg; sf, sg kJ/(kg K); psat MPa)\n"
                         "to OUTPUT (default BINPSTM.BIN). --text also lists it.\n";
            return 0;
        } else if (argv[i][0] == '-') {
            std::cerr << "steamgen: unknown option " << argv[i] << "\n";
            return 2;
        } else {
            out = argv[i];
        }
    }

    steamgen::Table table;
    try {
        table = steamgen::BuildTable();
    } catch (const std::exception& e) {
        std::cerr << "steamgen: " << e.what() << "\n";
        return 1;
    }
    if (const std::string why = steamgen::CheckTable(table); !why.empty()) {
        std::cerr << "steamgen: " << why << "\n";
        return 1;
    }
    if (text) {
        for (int k = 0; k < steamgen::Rows; ++k) {
            std::printf("%3d", k);
            for (double x : table[k])
                std::printf(" %.10g", x);
            std::printf("\n");
        }
    }
    if (!steamfile::Write(out, table)) {
        std::cerr << "steamgen: cannot write " << out << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::cerr << "steamgen: wrote " << steamfile::FileBytes << " bytes to " << out << "\n";
    return 0;
}
