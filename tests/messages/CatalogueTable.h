#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "messages/MessageCatalogue.h"
#include "platform/Error.h"

namespace lumora::test {

// One row of a catalogue's table test: a kind with arguments, and its text word for word.
struct CatalogueRow {
    enum class With { Nothing, System, Cause };

    ErrorKind kind;
    std::vector<std::string> arguments;
    With with;
    const char* text;
};

// The row's error: with ENOENT as its system error, or «"c"» not an integer as its cause.
inline Error ErrorOf(const CatalogueRow& row) {
    switch (row.with) {
        case CatalogueRow::With::System:
            return Error(row.kind, row.arguments, ErrnoError(ENOENT));
        case CatalogueRow::With::Cause:
            return Error(row.kind, row.arguments, Error(ErrorKind::NotAnInteger, {"c"}));
        case CatalogueRow::With::Nothing:
            break;
    }
    return Error(row.kind, row.arguments);
}

// Each worked example's text, word for word.
template <std::size_t N>
void ExpectWorkedExamples(const MessageCatalogue& catalogue, const CatalogueRow (&rows)[N]) {
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(ErrorKindName(row.kind));
        EXPECT_EQ(catalogue.Text(ErrorOf(row)), row.text);
    }
}

// Every kind has a text that uses exactly the arguments its kind declares, {1} to {n}, each at
// least once, besides {system} and {cause}; filled in, it leaves no field unfilled.
inline void ExpectTextsUseTheirKindsArguments(const MessageCatalogue& catalogue) {
    const std::regex field(R"(\{([0-9]+|[a-z]+)\})");
    for (const ErrorKind kind : kAllErrorKinds) {
        SCOPED_TRACE(ErrorKindName(kind));
        const std::string pattern(catalogue.Pattern(kind));
        EXPECT_FALSE(pattern.empty());
        const std::size_t count = ErrorArgumentCount(kind);
        std::set<std::string> declared{"system", "cause"};
        for (std::size_t i = 1; i <= count; ++i) {
            declared.insert(std::to_string(i));
        }
        std::set<std::string> used;
        for (auto it = std::sregex_iterator(pattern.begin(), pattern.end(), field);
             it != std::sregex_iterator(); ++it) {
            used.insert((*it)[1].str());
            EXPECT_TRUE(declared.contains((*it)[1].str())) << "{" << (*it)[1] << "} in " << pattern;
        }
        for (std::size_t i = 1; i <= count; ++i) {
            EXPECT_TRUE(used.contains(std::to_string(i))) << "{" << i << "} unused in " << pattern;
        }
        const std::vector<std::string> arguments(count, "argument");
        const std::string text = catalogue.Text(Error(kind, arguments, ErrnoError(ENOENT)));
        EXPECT_FALSE(std::regex_search(text, field)) << text;
    }
}

}  // namespace lumora::test
