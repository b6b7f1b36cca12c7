/*
 * Checks that ParseScheduleLine splits a line into the path before its bar and the last character
 * as letter, and that FormatScheduleLine joins path and letter with a bar but refuses paths
 * holding a bar, newline or carriage return.
 */
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "rotation/ScheduleLine.h"

namespace lumora {
namespace {

TEST(ScheduleLine, PathIsBeforeTheFirstBarAndTheLetterIsTheLastCharacter) {
    struct Case {
        std::string line;
        std::string path;
        std::string letter;
    };
    // The letter is the last character even when it is the bar itself or a whole Cyrillic
    // character; a line without a bar gives an empty path.
    const Case cases[] = {
        {"/pics/A.BMP|C", "/pics/A.BMP", "C"},     {"/pics/A.BMP|", "/pics/A.BMP", "|"},
        {"/pics/A.BMP|CN", "/pics/A.BMP", "N"},    {"/pics/no bar", "", "r"},
        {"/фото/лес.jpg|Б", "/фото/лес.jpg", "Б"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto entry = ParseScheduleLine(c.line);
        EXPECT_EQ(entry.path, c.path) << c.line;
        EXPECT_EQ(entry.letter, c.letter) << c.line;
    }
    EXPECT_EQ(FormatScheduleLine("/pics/SEA.JPG", "B"), "/pics/SEA.JPG|B");
    EXPECT_EQ(FormatScheduleLine("/pics/SEA.JPG", ""), "/pics/SEA.JPG|");
}

TEST(ScheduleLine, PathsTheLineCannotHoldAreRefused) {
    for (std::string path : {"/pics/a|b.jpg", "/pics/a\nb.jpg", "/pics/a\rb.jpg"}) {
        EXPECT_THROW(FormatScheduleLine(path, "C"), Error);
    }
}

}  // namespace
}  // namespace lumora
