/*
 * Implements the lumoreg command line: RunRegCommand answers help and version requests itself, and
 * otherwise has ParseCommand turn the words into a Command and Run carry it out. Run opens the
 * registry and hands it to exactly one verb handler. Because ParseCommand runs as Run's argument,
 * every usage mistake is thrown as UsageError before the registry is opened. Handlers throw
 * NotFound for a missing key or value. RunRegCommand maps UsageError to status 2 with the usage
 * text, and any other Error or std::exception to status 1.
 */
#include "tools/lumoreg/RegCommand.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "messages/ProgramOptions.h"
#include "messages/UserMessages.h"
#include "platform/AsciiCase.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/RegistryNames.h"
#include "platform/RegistryValueCheck.h"
#include "tools/lumoreg/RegFile.h"
#include "tools/lumoreg/RegKeyName.h"

namespace lumora {
namespace {

// Returns the message pattern for a report text as it stands, with no arguments filled in.
std::string_view Shown(ReportText text) {
    return UserMessages().Pattern(text);
}

// Bad usage: exit status 2 with the usage text.
class UsageError : public Error {
public:
    using Error::Error;
    // Rewraps an error thrown while parsing a key name, so that it is reported as bad usage with
    // exit status 2.
    explicit UsageError(const Error& error) : Error(error) {}
};

// The key or value named does not exist: exit status 1.
class NotFound : public Error {
public:
    using Error::Error;
};

enum class Verb { Query, Add, Delete, Export, Import };

// The parsed command line. For import, key and keyText keep their defaults, because only the file
// is read.
struct Command {
    Verb verb{};
    RegKeyName key{RegistryRoot::LocalMachine, {}};
    std::string keyText;                   // as the user wrote it, for messages
    std::optional<std::string> valueName;  // /v NAME or /ve
    std::optional<std::string> type;       // /t
    std::optional<std::string> data;       // /d
    std::string file;                      // export and import
};

// Matching ignores ASCII case, so "QUERY" and "Query" both select Query. Any other word is a usage
// error that quotes the word as it was typed.
Verb ParseVerb(std::string_view word) {
    const auto verb = AsciiLower(word);
    if (verb == "query")
        return Verb::Query;
    if (verb == "add")
        return Verb::Add;
    if (verb == "delete")
        return Verb::Delete;
    if (verb == "export")
        return Verb::Export;
    if (verb == "import")
        return Verb::Import;
    throw UsageError(ErrorKind::RegUsageUnknownCommand, {std::string(word)});
}

// ParseRegKeyName returns nullopt for an unknown root and throws for a bad path. Both cases become
// usage errors here, so either one exits with status 2.
RegKeyName ParseKey(const std::string& text) {
    std::optional<RegKeyName> key;
    try {
        key = ParseRegKeyName(text);
    } catch (const Error& error) {
        throw UsageError(error);
    }
    if (!key) {
        throw UsageError(ErrorKind::RegUsageKeyRootInvalid, {text});
    }
    return *key;
}

// The first word is the verb. Import then takes the file, the other verbs take the key, and export
// also takes a file after the key. Every remaining word must be an option that the verb accepts.
Command ParseCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError(ErrorKind::RegUsageCommandMissing);
    }
    Command command;
    command.verb = ParseVerb(args[0]);
    std::size_t next = 1;
    // Consumes the next word as an operand, or throws the given usage error when no words are
    // left. For example, "query" alone fails with RegUsageKeyMissing.
    const auto take = [&](ErrorKind missing) -> const std::string& {
        if (next >= args.size()) {
            throw UsageError(missing);
        }
        return args[next++];
    };
    if (command.verb == Verb::Import) {
        command.file = take(ErrorKind::RegUsageFileMissing);
    } else {
        command.keyText = take(ErrorKind::RegUsageKeyMissing);
        command.key = ParseKey(command.keyText);
        if (command.verb == Verb::Export) {
            command.file = take(ErrorKind::RegUsageFileMissing);
        }
    }
    // Only query, add and delete accept /v and /ve. For export and import these words reach the
    // unknown-switch error.
    const bool valueOptions = command.verb != Verb::Export && command.verb != Verb::Import;
    while (next < args.size()) {
        const auto& word = args[next++];
        auto option = AsciiLower(word);
        // A leading dash counts as a slash, so "-V" and "/v" are the same option. A lone "-" is
        // left unchanged and is rejected as unknown.
        if (option.size() > 1 && option[0] == '-') {
            option[0] = '/';
        }
        // Rejects an option given twice. /v and /ve fill the same slot, so "/v x /ve" is also
        // reported as a switch given twice, quoting the second word.
        const auto setOnce = [&](std::optional<std::string>& slot, std::string value) {
            if (slot) {
                throw UsageError(ErrorKind::RegUsageSwitchTwice, {word});
            }
            slot = std::move(value);
        };
        if (valueOptions && option == "/v") {
            setOnce(command.valueName, take(ErrorKind::RegUsageNameMissing));
        } else if (valueOptions && option == "/ve") {
            setOnce(command.valueName, "");
        } else if (command.verb == Verb::Add && option == "/t") {
            setOnce(command.type, take(ErrorKind::RegUsageTypeMissing));
        } else if (command.verb == Verb::Add && option == "/d") {
            setOnce(command.data, take(ErrorKind::RegUsageDataMissing));
        } else if ((command.verb == Verb::Add || command.verb == Verb::Delete) && option == "/f") {
            // We never ask for confirmation, so forcing changes nothing.
        } else if (command.verb == Verb::Export && option == "/y") {
            // Export always replaces the file.
        } else {
            throw UsageError(ErrorKind::RegUsageSwitchUnknown, {word});
        }
    }
    // The type is uppercased before it is checked, so "reg_dword" is accepted and stored as
    // "REG_DWORD". Only these three types pass.
    if (command.type) {
        *command.type = AsciiUpper(*command.type);
        if (*command.type != "REG_SZ" && *command.type != "REG_EXPAND_SZ" &&
            *command.type != "REG_DWORD") {
            throw UsageError(ErrorKind::RegUsageTypeUnknown, {*command.type});
        }
    }
    // As with reg: /t or /d without a name write the default value.
    if (command.verb == Verb::Add && !command.valueName && (command.type || command.data)) {
        command.valueName = "";
    }
    return command;
}

// Builds the printed name from the root and the path returned by StoredKeyPath, not from keyText
// as the user wrote it.
std::string FullName(const Registry& registry, const Command& command) {
    return FullRegistryKeyName(command.key.root,
                               registry.StoredKeyPath(command.key.root, command.key.path));
}

// REG_DWORD data is held as decimal text and shown in hex, so "255" prints as "0xff". Text that
// std::stoul cannot parse throws std::exception, which leads to exit status 1.
std::string ShownData(const RegistryValue& value) {
    if (value.type == "REG_DWORD") {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(value.data));
        return hex;
    }
    return value.data;
}

// The line is four spaces of indent, then name, type and data separated by four spaces. The
// unnamed default value shows the RegDefaultValueName message instead of an empty name.
std::string ValueLine(const RegistryValue& value) {
    const std::string_view name =
        value.name.empty() ? Shown(ReportText::RegDefaultValueName) : value.name;
    return "    " + std::string(name) + "    " + value.type + "    " + ShownData(value) + "\n";
}

// Checks the key first, so a missing key is reported with the key text as the user typed it.
void RequireKey(const Registry& registry, const Command& command) {
    if (!registry.KeyExists(command.key.root, command.key.path)) {
        throw NotFound(ErrorKind::RegKeyNotFound, {command.keyText});
    }
}

// An empty name comes from /ve and is reported as a missing default value. Otherwise the message
// names both the value and the key.
NotFound ValueNotFound(const Command& command) {
    const auto& name = *command.valueName;
    if (name.empty()) {
        return NotFound(ErrorKind::RegDefaultValueNotFound, {command.keyText});
    }
    return NotFound(ErrorKind::RegValueNotFound, {name, command.keyText});
}

// With a value name, Query prints the first value whose FoldRegistryName form equals the requested
// one. Without a name, it prints every value, then a blank line, then each subkey's full name; the
// blank line appears only when there are subkeys.
void Query(const Registry& registry, const Command& command, std::ostream& out) {
    RequireKey(registry, command);
    const auto fullName = FullName(registry, command);
    const auto values = registry.ListValues(command.key.root, command.key.path);
    if (command.valueName) {
        const auto folded = FoldRegistryName(*command.valueName);
        for (const auto& value : values) {
            if (FoldRegistryName(value.name) == folded) {
                out << '\n' << fullName << '\n' << ValueLine(value);
                return;
            }
        }
        throw ValueNotFound(command);
    }
    out << '\n' << fullName << '\n';
    for (const auto& value : values) {
        out << ValueLine(value);
    }
    const auto subkeys = registry.ListSubkeys(command.key.root, command.key.path);
    if (!subkeys.empty()) {
        out << '\n';
    }
    for (const auto& subkey : subkeys) {
        out << fullName << '\\' << subkey << '\n';
    }
}

// With no /v, /ve, /t or /d, add only creates the key. Otherwise a missing /t defaults to REG_SZ
// and a missing /d to empty data.
void Add(Registry& registry, const Command& command) {
    if (!command.valueName) {
        registry.CreateKey(command.key.root, command.key.path);
        return;
    }
    // Checked before the key is created, so a bad value leaves nothing behind.
    const auto value = CheckedRegistryValue(
        {*command.valueName, command.type.value_or("REG_SZ"), command.data.value_or("")});
    // CreateKey must come before WriteValue, because the value is written into this key.
    registry.CreateKey(command.key.root, command.key.path);
    registry.WriteValue(command.key.root, command.key.path, value);
}

// When deleting a value, the key is checked first, so a missing key gives RegKeyNotFound rather
// than a value error. A false return from DeleteValue or DeleteKey means the target was absent.
void Delete(Registry& registry, const Command& command) {
    if (command.valueName) {
        RequireKey(registry, command);
        if (!registry.DeleteValue(command.key.root, command.key.path, *command.valueName)) {
            throw ValueNotFound(command);
        }
        return;
    }
    if (!registry.DeleteKey(command.key.root, command.key.path)) {
        throw NotFound(ErrorKind::RegKeyNotFound, {command.keyText});
    }
}

// The whole .reg text is built in memory and then written in one WriteFileAtomically call.
void Export(const Registry& registry, const Command& command) {
    RequireKey(registry, command);
    WriteFileAtomically(PathFromUtf8(command.file),
                        FormatRegFile(registry, command.key.root, command.key.path));
}

void Import(Registry& registry, const Command& command) {
    const auto file = PathFromUtf8(command.file);
    // The whole file is read and checked before the first change.
    const auto changes = ParseRegFile(ReadWholeFile(file), file);
    ApplyRegFile(registry, changes);
}

// The registry opened here is shared by every call the chosen verb makes. All verbs except query
// print the done message once they succeed.
void Run(const Command& command, std::ostream& out) {
    const auto registry = OpenRegistry();
    switch (command.verb) {
        case Verb::Query:
            Query(*registry, command, out);
            return;  // the listing is the answer; no "done" line
        case Verb::Add:
            Add(*registry, command);
            break;
        case Verb::Delete:
            Delete(*registry, command);
            break;
        case Verb::Export:
            Export(*registry, command);
            break;
        case Verb::Import:
            Import(*registry, command);
            break;
    }
    out << Shown(ReportText::RegDone);
}

}  // namespace

// Help and version are recognized only as the sole word. In "query /?", for example, "/?" is taken
// as the key and fails as a bad root.
int RunRegCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 &&
        (args[0] == "/?" || args[0] == "-?" || args[0] == "-h" || args[0] == "--help")) {
        out << Shown(ReportText::RegUsage);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << VersionLine("lumoreg");
        return 0;
    }
    try {
        Run(ParseCommand(args), out);
        return 0;
    } catch (const UsageError& error) {
        err << UserMessages().Text(ReportText::ErrorLine, {UserText(error)}) << '\n'
            << Shown(ReportText::RegUsage);
        return 2;
    } catch (const Error& error) {
        err << UserMessages().Text(ReportText::ErrorLine, {UserText(error)}) << '\n';
        return 1;
    } catch (const std::exception& error) {
        err << UserMessages().Text(ReportText::ErrorLine, {error.what()}) << '\n';
        return 1;
    }
}

}  // namespace lumora
