#include "platform/CommandLine.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "platform/win32/WideText.h"

// The Win32 implementation: the wide command line, split as the C runtime splits it, so that
// names outside the ANSI code page arrive whole.
namespace lumora {

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> texts;
    for (int index = 1; arguments && index < count; ++index) {
        texts.push_back(DisplayableWide(arguments.get()[index]));
    }
    return texts;
}

}  // namespace lumora
