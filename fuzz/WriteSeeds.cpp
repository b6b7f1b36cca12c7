// lumora_fuzz_seeds <folder>: writes the seed corpus of every fuzz target below the folder.

#include <cstdio>
#include <exception>

#include "fuzz/SeedCorpus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        lumora::fuzz::WriteSeedCorpus(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
