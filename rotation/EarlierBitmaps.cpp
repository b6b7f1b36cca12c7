/*
 * Reads what earlier writers of the state file left to remove, then removes it through
 * RemovePendingBitmaps.
 */
#include "rotation/EarlierBitmaps.h"

#include <utility>

#include "platform/FileReplacement.h"
#include "platform/Files.h"
#include "rotation/DeletableMark.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/StateFile.h"

namespace lumora {

EarlierBitmaps ReadEarlierBitmaps(const TextLines& stateLines) {
    EarlierBitmaps earlier{ReadDeleteMark(stateLines), ReadPendingBitmaps(stateLines)};
    // A mark that fails IsDeletableMark is dropped here, so no later step can delete it.
    if (earlier.marked && !IsDeletableMark(*earlier.marked)) {
        earlier.marked.reset();
    }
    return earlier;
}

EarlierBitmaps ReadEarlierBitmapsFrom(const std::filesystem::path& statePath) {
    if (!FileExists(statePath)) {
        return {};
    }
    return ReadEarlierBitmaps(LoadTextLines(statePath, kStateFileByteLimit));
}

std::vector<std::string> RemoveEarlierBitmaps(EarlierBitmaps earlier,
                                              std::string_view keep) noexcept {
    try {
        if (earlier.marked) {
            // The mark joins the pending names, so both pass the same tag check before deletion.
            earlier.pending.push_back(std::move(*earlier.marked));
        }
    } catch (...) {
        // Out of memory while tidying: the mark is left for the next reader.
    }
    // std::erase removes every entry equal to keep, duplicates included.
    std::erase(earlier.pending, keep);
    return RemovePendingBitmaps(earlier.pending);
}

void RemoveStateFileAndItsBitmaps(const std::filesystem::path& statePath, const PrefixLock& held) {
    // The bitmaps go first because their names are read from the state file, which is deleted
    // next.
    RemoveEarlierBitmaps(ReadEarlierBitmapsFrom(statePath));
    DeleteFileQuietly(statePath);
    DeleteAbandonedTemporaries(statePath, held);
}

}  // namespace lumora
