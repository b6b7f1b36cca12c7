// lumoset's Enable and Disable as a program of their own, so that tests can start them beside
// lumo4 processes in the test's prefix:
//   rotation_switch on PATH|LETTER...    switches the rotation on with these entries (64 x 48)
//   rotation_switch off                  switches it off
// Exit status 0 when done, 1 with the error on stderr, 2 on bad usage.
#include <unistd.h>

#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/model/RotationActivation.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "on" && args[0] != "off")) {
        std::cerr << "usage: rotation_switch on PATH|LETTER... | rotation_switch off\n";
        return 2;
    }
    try {
        auto registry = lumora::OpenRegistry();
        const lumora::ActivationContext context{
            *registry, lumora::ReadWindowsDirectory(*registry), LUMORA_BIN_DIR, {64, 48}, {}};
        if (args[0] == "off") {
            lumora::DisableRotation(context);
            return 0;
        }
        std::vector<lumora::ScheduleSource> entries;
        for (auto entry = args.begin() + 1; entry != args.end(); ++entry) {
            const std::size_t bar = entry->rfind('|');
            entries.push_back({entry->substr(0, bar), entry->substr(bar + 1)});
        }
        std::mt19937 random(static_cast<std::mt19937::result_type>(::getpid()));
        lumora::EnableRotation(entries, context, random);
        return 0;
    } catch (const lumora::Error& error) {
        std::cerr << lumora::UserText(error) << '\n';
        return 1;
    }
}
