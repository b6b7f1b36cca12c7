#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/model/PictureListObserver.h"
#include "configurator/model/RotationActivation.h"

namespace lumora {

// One picture of the list: where it is, how it is placed and what the list shows of it. The
// caption is not kept: it is derived from the path (CaptionFor).
struct PictureEntry {
    std::string path;
    std::string letter;    // "C", "N", "S", "B", or whatever a list file or a fallback gave
    std::string typeText;  // the extension, upper-cased
    std::string sizeText;  // "WxH" or "0"
    friend bool operator==(const PictureEntry&, const PictureEntry&) = default;
};

// The pictures the rotation cycles through, in list order. The window shows it row for row through
// its observer, which hears of every change.
class PictureList {
public:
    PictureList() = default;
    // A copy takes the entries, never the observer: that one watches the list it was given to.
    PictureList(const PictureList& other) : entries_(other.entries_) {}
    PictureList& operator=(const PictureList& other) {
        Replace(other.entries_);
        return *this;
    }

    // The one observer, or none (nullptr). It must outlive the list or be taken off first.
    void SetObserver(PictureListObserver* observer) { observer_ = observer; }

    const std::vector<PictureEntry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const PictureEntry& At(std::size_t row) const { return entries_.at(row); }

    void Append(PictureEntry entry);
    // Sets the letter on the given rows (any order; rows past the end are an error).
    void SetLetter(const std::vector<std::size_t>& rows, std::string_view letter);
    void SetSizeText(std::size_t row, std::string sizeText);
    void RemoveAt(std::size_t row);
    // Removes the given rows in one pass, whatever their number; the others keep their order.
    void RemoveRows(const std::vector<std::size_t>& rows);
    void Clear();
    // Takes another list whole (a loaded list file).
    void Replace(std::vector<PictureEntry> entries);

    // What Enable schedules: path i and letter i, in list order.
    std::vector<ScheduleSource> ScheduleSources() const;

private:
    std::vector<PictureEntry> entries_;
    PictureListObserver* observer_ = nullptr;
};

}  // namespace lumora
