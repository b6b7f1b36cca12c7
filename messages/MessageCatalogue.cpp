#include "messages/MessageCatalogue.h"

#include "common/PatternText.h"

namespace lumora {
namespace {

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
    return Filled(*this, Pattern(error.Kind()), error.Arguments(), &error);
}

std::string MessageCatalogue::Text(ReportText text,
                                   const std::vector<std::string>& arguments) const {
    return Filled(*this, Pattern(text), arguments, nullptr);
}

}  // namespace lumora
