#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::fuzz {

// A well-formed input that starts a target's fuzzing deep inside its parser: every storage of a
// bitmap, every colour space of a JPEG, every kind of line of the text files. Made by our own
// code each time, so nothing but code is kept for them.
struct Seed {
    std::string target;  // FuzzTarget::name
    std::string name;
    std::string bytes;
};

std::vector<Seed> SeedCorpus();

// Writes each seed to <folder>/<target>/<name>.
void WriteSeedCorpus(const std::filesystem::path& folder);

// Pictures, shared by the size and decode targets of their format.
std::vector<Seed> BmpSeeds();
std::vector<Seed> JpegSeeds();

}  // namespace lumora::fuzz
