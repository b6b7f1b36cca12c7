#include "tests/support/ErrorExpectations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"

namespace lumora::test {

void ExpectErrorNaming(const std::function<void()>& action, std::string_view named) {
    try {
        action();
        ADD_FAILURE() << "no error naming " << named;
    } catch (const Error& error) {
        EXPECT_NE(std::string_view(error.what()).find(named), std::string_view::npos)
            << error.what();
    }
}

void ExpectErrorNamingFile(const std::function<void()>& action, const std::filesystem::path& file) {
    ExpectErrorNaming(action, "\"" + file.string() + "\"");
}

}  // namespace lumora::test
