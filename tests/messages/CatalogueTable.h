#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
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

// Every row's text, each kind once, and no kind without a row.
template <std::size_t N>
void ExpectEveryKindsText(const MessageCatalogue& catalogue, const CatalogueRow (&rows)[N]) {
    std::set<ErrorKind> inTable;
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(ErrorKindName(row.kind));
        EXPECT_TRUE(inTable.insert(row.kind).second) << "twice in the table";
        EXPECT_EQ(catalogue.Text(ErrorOf(row)), row.text);
    }
    for (const ErrorKind kind : kAllErrorKinds) {
        EXPECT_TRUE(inTable.contains(kind)) << ErrorKindName(kind) << " has no row";
    }
}

}  // namespace lumora::test
