#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/BmpFileMaker.h"

namespace lumora::test {

// Every kind of file a bitmap reader meets, sound, questionable or damaged, made by our own
// builder. Sound files must decode to the builder's pixels (and to ImageMagick's, where it is
// installed); for the others, whether they load is a decision, held here so that it changes only on
// purpose. The reader's tests hold every decoder of bitmaps to it.

enum class Verdict {
    Good,     // decodes to the builder's pixels, as ImageMagick decodes it too
    Loads,    // a reader may refuse it; we take it, with the builder's pixels
    Refused,  // fails with an error naming the file and `fault`
};

struct ConformanceCase {
    std::string name;
    Verdict verdict;
    BmpFileMaker file;
    std::string fault{};   // part of the error text, when refused
    std::string sameAs{};  // a good case whose picture this file holds too
};

std::vector<ConformanceCase> ConformanceCases();

// How a test framework names a case in its reports.
void PrintTo(const ConformanceCase& c, std::ostream* out);

// The case's name as a file or test name: letters and digits, the rest "_".
std::string CaseName(std::string name);

}  // namespace lumora::test
