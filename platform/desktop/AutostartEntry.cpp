#include "platform/desktop/AutostartEntry.h"

#include <cstdlib>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/desktop/LogonSession.h"
#include "platform/desktop/UserConfigFolder.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The prefix a session would find without LUMORA_PREFIX.
std::optional<fs::path> DefaultPrefix() {
    if (const auto dataHome = Environment("XDG_DATA_HOME"); !dataHome.empty()) {
        return fs::path(dataHome) / "lumora";
    }
    if (const auto home = Environment("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "lumora";
    }
    return std::nullopt;
}

// A string value of a desktop entry, escaped as the format has it: a literal tab is not allowed, a
// blank at the start would be taken for padding after "=", and readers that trim lines would lose
// one at the end (line breaks are refused before).
std::string EntryValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '\t') {
            value += "\\t";
        } else if (c == ' ' && (i == 0 || i + 1 == text.size())) {
            value += "\\s";
        } else {
            value += c;
        }
    }
    return value;
}

void CheckOneLine(const fs::path& path) {
    if (path.string().find_first_of("\r\n") != std::string::npos) {
        throw Error(ErrorKind::AutostartPathWithLineBreak, {PathToUtf8(path)});
    }
}

}  // namespace

fs::path AutostartEntryPath() {
    const auto config = UserConfigFolder();
    if (!config) {
        throw Error(ErrorKind::AutostartFolderUnknown);
    }
    return *config / "autostart" / (std::string(kLogonRunnerName) + ".desktop");
}

std::string ExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    for (const char c : argument) {
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            quoted += '\\';
        }
        quoted += c;
    }
    return needsQuotes ? "\"" + quoted + "\"" : quoted;
}

std::string AutostartEntryText(const fs::path& runner, const std::optional<fs::path>& prefix) {
    // A session starts the entry from wherever it happens to be.
    const fs::path program = fs::absolute(runner);
    CheckOneLine(program);
    std::string exec;
    if (prefix) {
        CheckOneLine(*prefix);
        exec = "env " + ExecArgument("LUMORA_PREFIX=" + PathToUtf8(*prefix)) + " ";
    }
    exec += ExecArgument(PathToUtf8(program));
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Lumora\n"
           "Name[ru]=Lumora: смена обоев при входе\n"
           "Comment=Runs the programs registered to start at logon and shows the wallpaper\n"
           "Comment[ru]=Запускает программы, зарегистрированные для запуска при входе, и "
           "показывает обои\n"
           "Exec=" +
           EntryValue(exec) +
           "\n"
           // Removed without the rotation switched off, the runner is gone but the entry stays:
           // the session skips it rather than report a program it cannot start. Exec alone does not
           // tell, as it may start env.
           "TryExec=" +
           EntryValue(PathToUtf8(program)) +
           "\n"
           "NoDisplay=true\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void FollowRunKeyAtLogon(const Registry& registry, const fs::path& runner) {
    const fs::path entry = AutostartEntryPath();
    const bool registered = registry.KeyExists(RegistryRoot::LocalMachine, kLogonRunKey) &&
                            !registry.ListValues(RegistryRoot::LocalMachine, kLogonRunKey).empty();
    if (!registered) {
        DeleteFileQuietly(entry);
        return;
    }
    std::optional<fs::path> prefix = PrefixPath();
    if (const auto defaultPrefix = DefaultPrefix();
        defaultPrefix && fs::absolute(*defaultPrefix).lexically_normal() == *prefix) {
        prefix.reset();
    }
    std::error_code ignored;
    fs::create_directories(entry.parent_path(), ignored);
    WriteFileAtomically(entry, AutostartEntryText(runner, prefix));
}

}  // namespace lumora
