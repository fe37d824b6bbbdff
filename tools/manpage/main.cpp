// Writes the game's manual page, made from the same table as its --help.
#include <cstdio>
#include <fstream>
#include <string>

#include "game/shell/usage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s VERSION FILE\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << game::manual_page(argv[1]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
