#include "messages/MessageCatalogue.h"

#include "common/PatternText.h"
#include "platform/TextEncoding.h"

namespace lumora {
namespace {

// What an error echoes (an index, a schedule line, a registry value, an argument) comes from a file
// or a user and may be of any length; shown whole, fifty million digits would fill the terminal,
// the log and the notification. The longest path a reader takes in fits.
constexpr std::size_t kShownArgumentBytes = 400;

std::vector<std::string> ShownArguments(std::vector<std::string> arguments) {
    for (std::string& argument : arguments) {
        if (argument.size() > kShownArgumentBytes) {
            argument.resize(Utf8CharacterStartBefore(argument, kShownArgumentBytes + 1));
            argument += "…";
        }
    }
    return arguments;
}

// {1}, {2}, ... from the arguments, {system} and {cause} from the error when there is one.
std::string Filled(const MessageCatalogue& catalogue, std::string_view pattern,
                   const std::vector<std::string>& arguments, const Error* error) {
    return FillPattern(pattern, arguments, [&](std::string_view name, std::string& text) {
        if (!error) {
            return false;
        }
        if (name == "system") {
            text += catalogue.SystemReason(error->System());
            return true;
        }
        if (name == "cause") {
            if (const Error* cause = error->Cause()) {
                text += catalogue.Text(*cause);
            }
            return true;
        }
        return false;
    });
}

}  // namespace

std::string MessageCatalogue::Text(const Error& error) const {
    return Filled(*this, Pattern(error.Kind()), ShownArguments(error.Arguments()), &error);
}

std::string MessageCatalogue::Text(ReportText text,
                                   const std::vector<std::string>& arguments) const {
    return Filled(*this, Pattern(text), arguments, nullptr);
}

}  // namespace lumora
