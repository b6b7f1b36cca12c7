/*
 * Runs an action, catches the lumora::Error it throws and checks its kind, arguments or user text
 * with GoogleTest; CaughtError is the step the three checks share, and it records a failure when
 * nothing is thrown.
 */
#include "tests/support/ErrorExpectations.h"

#include <gtest/gtest.h>

#include "messages/UserMessages.h"

namespace lumora::test {

std::optional<Error> CaughtError(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error;
    }
    // Reached only when the action returned normally; an exception of another type passes through
    // uncaught.
    ADD_FAILURE() << "no error";
    return std::nullopt;
}

void ExpectError(const std::function<void()>& action, ErrorKind kind,
                 const std::vector<std::string>& arguments) {
    const std::optional<Error> error = CaughtError(action);
    if (!error) {
        ADD_FAILURE() << "expected " << ErrorKindName(kind);
        return;
    }
    EXPECT_EQ(ErrorKindName(error->Kind()), ErrorKindName(kind)) << error->what();
    EXPECT_EQ(error->Arguments(), arguments) << error->what();
}

void ExpectErrorNaming(const std::function<void()>& action, std::string_view named) {
    const std::optional<Error> error = CaughtError(action);
    if (!error) {
        ADD_FAILURE() << "no error naming " << named;
        return;
    }
    const std::string text = UserText(*error);
    EXPECT_NE(text.find(named), std::string::npos) << text;
}

void ExpectErrorNamingFile(const std::function<void()>& action, const std::filesystem::path& file) {
    // For /tmp/a.png the text must contain "/tmp/a.png" with the quotes.
    ExpectErrorNaming(action, "\"" + file.string() + "\"");
}

}  // namespace lumora::test
