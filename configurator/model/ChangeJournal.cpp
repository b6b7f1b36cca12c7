/*
 * Records, just before each change, a closure that restores what was there, and runs them newest
 * first on Undo. Keys get a closure only when absent; values and files keep their old contents or
 * their absence.
 */
#include "configurator/model/ChangeJournal.h"

#include <optional>
#include <string>

#include "common/TextLines.h"
#include "platform/Files.h"
#include "platform/RegistryNames.h"

namespace lumora {

void ChangeJournal::RememberKey(RegistryRoot root, std::string_view key) {
    if (registry_.KeyExists(root, key)) {
        return;  // an existing key is never deleted by the operation, so nothing to put back
    }
    // The key is copied because the view may not outlive this call, while the closure runs only at
    // Undo.
    undo_.push_back([this, root, key = std::string(key)] { registry_.DeleteKey(root, key); });
}

void ChangeJournal::RememberValue(RegistryRoot root, std::string_view key, std::string_view name) {
    std::optional<RegistryValue> old;
    if (registry_.KeyExists(root, key)) {
        // Names are matched after folding both sides; the first value that matches is the one
        // kept.
        const std::string folded = FoldRegistryName(name);
        for (RegistryValue& value : registry_.ListValues(root, key)) {
            if (FoldRegistryName(value.name) == folded) {
                old = std::move(value);
                break;
            }
        }
    }
    undo_.push_back([this, root, key = std::string(key), name = std::string(name), old] {
        if (old) {
            registry_.WriteValue(root, key, *old);
        } else if (registry_.KeyExists(root, key)) {
            registry_.DeleteValue(root, key, name);
        }
    });
}

void ChangeJournal::RememberFile(const std::filesystem::path& path) {
    std::optional<std::string> old;
    if (FileExists(path)) {
        old = ReadWholeFile(path, kTextFileByteLimit);
    }
    undo_.push_back([path, old] {
        if (old) {
            WriteFileAtomically(path, *old);
        } else {
            DeleteFileQuietly(path);
        }
    });
}

void ChangeJournal::Undo() noexcept {
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
        try {
            (*step)();
        } catch (...) {
            // Passed over: see the header.
        }
    }
    // Emptied, so a second Undo does nothing.
    undo_.clear();
}

}  // namespace lumora
