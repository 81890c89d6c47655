// Writes the manual page from the command line's flag table, so that it lists what --help does.
//
//   wildcargo_man OUTPUT_FILE

#include <cstdio>
#include <fstream>

#include "app/man_page.hpp"
#include "app/version.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wildcargo_man OUTPUT_FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << app::manPage(app::kVersion);
    out.close();
    if (!out) {
        std::fprintf(stderr, "wildcargo_man: %s: cannot write the page\n", argv[1]);
        return 1;
    }
    return 0;
}
