/*
 * Keeps the entries in a vector and tells an optional observer of each change. An insertion, a
 * field edit and a single removal get before and after calls, while removing several rows,
 * clearing and replacing are announced as one reset through ResetNotice. Rows are checked before
 * anything changes.
 */
#include "configurator/model/PictureList.h"

#include <algorithm>

#include "platform/Error.h"

namespace lumora {

namespace {

void CheckRow(std::size_t row, std::size_t size) {
    if (row >= size) {
        // Numbers in the error are 1-based: row index 5 of a 5-entry list reports 6 and 5.
        throw Error(ErrorKind::PictureListRowMissing,
                    {std::to_string(row + 1), std::to_string(size)});
    }
}

// Tells the observer, if there is one, before and after a change of many rows.
class ResetNotice {
public:
    // ListResetting fires here and ListReset in the destructor, so the second call comes even when
    // the change in between throws.
    explicit ResetNotice(PictureListObserver* observer) : observer_(observer) {
        if (observer_ != nullptr) {
            observer_->ListResetting();
        }
    }
    ~ResetNotice() {
        if (observer_ != nullptr) {
            observer_->ListReset();
        }
    }
    ResetNotice(const ResetNotice&) = delete;
    ResetNotice& operator=(const ResetNotice&) = delete;

private:
    PictureListObserver* observer_;
};

}  // namespace

void PictureList::Append(PictureEntry entry) {
    // Growing by doubling: reserving one more each time would move every entry on every addition.
    if (entries_.size() == entries_.capacity()) {
        // From empty the first growth reserves 16, then 32, 64 and so on.
        entries_.reserve(std::max<std::size_t>(16, 2 * entries_.size()));
    }
    if (observer_ != nullptr) {
        // Announces the new row's index, which is the old size, and a count of one before the
        // push.
        observer_->RowsInserting(entries_.size(), 1);
    }
    entries_.push_back(std::move(entry));
    if (observer_ != nullptr) {
        observer_->RowsInserted();
    }
}

void PictureList::SetLetter(const std::vector<std::size_t>& rows, std::string_view letter) {
    // Every row is checked first, so one bad row leaves all letters unchanged.
    for (const std::size_t row : rows) {
        CheckRow(row, entries_.size());
    }
    for (const std::size_t row : rows) {
        entries_[row].letter = std::string(letter);
        if (observer_ != nullptr) {
            observer_->FieldChanged(row, PictureField::Letter);
        }
    }
}

void PictureList::SetSizeText(std::size_t row, std::string sizeText) {
    CheckRow(row, entries_.size());
    entries_[row].sizeText = std::move(sizeText);
    if (observer_ != nullptr) {
        observer_->FieldChanged(row, PictureField::SizeText);
    }
}

void PictureList::RemoveAt(std::size_t row) {
    CheckRow(row, entries_.size());
    if (observer_ != nullptr) {
        observer_->RowRemoving(row);
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
    if (observer_ != nullptr) {
        observer_->RowRemoved();
    }
}

void PictureList::RemoveRows(const std::vector<std::size_t>& rows) {
    // Flags rows first, so duplicates and any order count once and a bad row throws before
    // anything moves.
    std::vector<bool> removed(entries_.size(), false);
    for (const std::size_t row : rows) {
        CheckRow(row, entries_.size());
        removed[row] = true;
    }
    // An empty row list sends no reset notice.
    if (rows.empty()) {
        return;
    }
    const ResetNotice notice(observer_);
    std::size_t kept = 0;
    // Compacts in place keeping order: removing rows 1 and 3 from A B C D E leaves A C E.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!removed[i]) {
            if (kept != i) {
                entries_[kept] = std::move(entries_[i]);
            }
            ++kept;
        }
    }
    entries_.resize(kept);
}

void PictureList::Clear() {
    const ResetNotice notice(observer_);
    entries_.clear();
}

void PictureList::Replace(std::vector<PictureEntry> entries) {
    const ResetNotice notice(observer_);
    entries_ = std::move(entries);
}

std::vector<ScheduleSource> PictureList::ScheduleSources() const {
    std::vector<ScheduleSource> sources;
    sources.reserve(entries_.size());
    for (const PictureEntry& entry : entries_) {
        sources.push_back({entry.path, entry.letter});
    }
    return sources;
}

}  // namespace lumora
