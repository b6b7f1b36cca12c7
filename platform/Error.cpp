#include "platform/Error.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace lumora {
namespace {

// KindName("argument", ...; system: category code; cause: ...): enough to tell errors apart in a
// log or a failed test, in no language of its own.
std::string DeveloperText(ErrorKind kind, const std::vector<std::string>& arguments,
                          const std::error_code& system, const Error* cause) {
    std::string text(ErrorKindName(kind));
    text += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + arguments[i] + '"';
    }
    if (system) {
        text += std::string(arguments.empty() ? "" : "; ") + "system: " + system.category().name() +
                ' ' + std::to_string(system.value());
    }
    if (cause) {
        text += std::string(arguments.empty() && !system ? "" : "; ") + "cause: " + cause->what();
    }
    return text + ')';
}

// A throw site that passes a kind more or fewer arguments than it declares would show a text with a
// gap or lose a particular: test builds stop there, naming the kind.
void CheckArgumentCount([[maybe_unused]] ErrorKind kind,
                        [[maybe_unused]] const std::vector<std::string>& arguments) {
#ifdef LUMORA_CHECK_ERROR_ARGUMENTS
    if (arguments.size() != ErrorArgumentCount(kind)) {
        std::fprintf(stderr, "lumora::Error %s takes %zu arguments, the throw site passed %zu\n",
                     std::string(ErrorKindName(kind)).c_str(), ErrorArgumentCount(kind),
                     arguments.size());
        std::abort();
    }
#endif
}

}  // namespace

std::string_view ErrorKindName(ErrorKind kind) noexcept {
    switch (kind) {
#define LUMORA_ERROR_KIND_NAME(name, arguments) \
    case ErrorKind::name:                       \
        return #name;
        LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_NAME)
#undef LUMORA_ERROR_KIND_NAME
    }
    return "?";
}

Error::Error(ErrorKind kind, std::vector<std::string> arguments)
    : Error(kind, std::move(arguments), std::error_code()) {}

Error::Error(ErrorKind kind, std::vector<std::string> arguments, std::error_code system)
    : std::runtime_error(DeveloperText(kind, arguments, system, nullptr)),
      kind_(kind),
      arguments_(std::move(arguments)),
      system_(system) {
    CheckArgumentCount(kind_, arguments_);
}

Error::Error(ErrorKind kind, std::vector<std::string> arguments, const Error& cause)
    : std::runtime_error(DeveloperText(kind, arguments, {}, &cause)),
      kind_(kind),
      arguments_(std::move(arguments)),
      cause_(std::make_shared<const Error>(cause)) {
    CheckArgumentCount(kind_, arguments_);
}

std::error_code ErrnoError(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

}  // namespace lumora
