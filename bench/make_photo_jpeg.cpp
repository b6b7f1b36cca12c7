// Writes the photograph-like JPEG the Google benchmarks decode (bench/PhotoLikeJpeg.h), for the
// whole-process measurements of bench/count_instructions.sh.
//
//   make_photo_jpeg PATH WIDTH HEIGHT
#include <cstdio>
#include <exception>
#include <string>

#include "bench/PhotoLikeJpeg.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_photo_jpeg PATH WIDTH HEIGHT\n");
        return 2;
    }
    try {
        lumora::bench::WritePhotoLikeJpeg(argv[1], std::stoi(argv[2]), std::stoi(argv[3]));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_photo_jpeg: %s\n", error.what());
        return 1;
    }
}
