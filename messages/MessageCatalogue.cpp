#include "messages/MessageCatalogue.h"

#include "messages/EnglishMessages.h"
#include "messages/InterfaceLanguage.h"
#include "messages/RussianMessages.h"

namespace lumora {
namespace {

// {1}, {2}, ... from the arguments, {system} and {cause} from the error when there is one.
std::string Filled(const MessageCatalogue& catalogue, std::string_view pattern,
                   const std::vector<std::string>& arguments, const Error* error) {
    std::string text;
    text.reserve(pattern.size() + 64);
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close =
            open == std::string_view::npos ? open : pattern.find('}', open + 1);
        if (close == std::string_view::npos) {
            text.append(pattern.substr(at));
            break;
        }
        text.append(pattern.substr(at, open - at));
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        if (name == "system" && error) {
            text += catalogue.SystemReason(error->System());
        } else if (name == "cause" && error) {
            if (const Error* cause = error->Cause()) {
                text += catalogue.Text(*cause);
            }
        } else if (!name.empty() &&
                   name.find_first_not_of("0123456789") == std::string_view::npos) {
            // A missing argument leaves a gap rather than a wrong text: the table test finds it.
            const std::size_t index = std::stoul(std::string(name));
            if (index >= 1 && index <= arguments.size()) {
                text += arguments[index - 1];
            }
        } else {
            text.append(pattern.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return text;
}

}  // namespace

std::string MessageCatalogue::Text(const Error& error) const {
    return Filled(*this, Pattern(error.Kind()), error.Arguments(), &error);
}

std::string MessageCatalogue::Text(ReportText text,
                                   const std::vector<std::string>& arguments) const {
    return Filled(*this, Pattern(text), arguments, nullptr);
}

const MessageCatalogue& UserMessages() {
    switch (ProcessInterfaceLanguage()) {
        case InterfaceLanguage::English:
            return EnglishMessages();
        case InterfaceLanguage::Russian:
            break;
    }
    return RussianMessages();
}

std::string UserText(const Error& error) {
    return UserMessages().Text(error);
}

}  // namespace lumora
