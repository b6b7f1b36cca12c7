#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextLines.h"
#include "platform/PrefixLock.h"

namespace lumora {

// What an earlier writer of the state file left for a later one to remove: the bitmap it marked
// for deletion, when the mark may be honoured (IsDeletableMark), and the bitmaps it named as
// pending (announced before writing them, or not removed).
struct EarlierBitmaps {
    std::optional<std::string> marked;
    std::vector<std::string> pending;

    bool Empty() const { return !marked && pending.empty(); }
};

EarlierBitmaps ReadEarlierBitmaps(const TextLines& stateLines);

// The same from the state file: nothing when there is none; Error naming it when it exists but
// cannot be read.
EarlierBitmaps ReadEarlierBitmapsFrom(const std::filesystem::path& statePath);

// Deletes them (RemovePendingBitmaps: only ours), but never `keep`: an earlier name whose file was
// gone may have been taken again by the bitmap just generated, and a stray mark may name the
// picture now shown. Returns the generated bitmaps still there (a folder that refused the
// deletion), to be named again as pending.
std::vector<std::string> RemoveEarlierBitmaps(EarlierBitmaps earlier,
                                              std::string_view keep = {}) noexcept;

// What switching the rotation off leaves of a step: the bitmaps the state file names are removed,
// then the state file and the temporary files its killed writes left (hence the prefix's lock).
// Error naming the state file, with nothing removed, when it exists but cannot be read.
void RemoveStateFileAndItsBitmaps(const std::filesystem::path& statePath, const PrefixLock& held);

}  // namespace lumora
