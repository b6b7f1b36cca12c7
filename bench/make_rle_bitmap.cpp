// Writes the run-length bitmap the memory benchmarks read: a small file whose header claims a huge
// picture (test::WriteQuarterBlueRleBitmap).
//
//   make_rle_bitmap PATH [SIDE]    (SIDE: even, default 16000)
#include <cstdio>
#include <exception>
#include <string>

#include "tests/support/TestPictures.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_rle_bitmap PATH [SIDE]\n");
        return 2;
    }
    try {
        lumora::test::WriteQuarterBlueRleBitmap(argv[1], argc == 3 ? std::stoi(argv[2]) : 16000);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_rle_bitmap: %s\n", error.what());
        return 1;
    }
}
