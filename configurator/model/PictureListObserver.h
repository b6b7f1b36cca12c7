#pragma once

#include <cstddef>

namespace lumora {

// The fields of an entry that change in place once it is in the list.
enum class PictureField { Letter, SizeText };

// Told of every change of a PictureList. Rows coming and going are told before and after the
// change: a view that reads the list must hear of them while the list still holds the old rows.
class PictureListObserver {
public:
    virtual void RowsInserting(std::size_t first, std::size_t count) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowRemoving(std::size_t row) = 0;
    virtual void RowRemoved() = 0;
    // Many rows at once (several removed, cleared, replaced): one notice however many, as a notice
    // per row would cost a view a pass over its rows each time.
    virtual void ListResetting() = 0;
    virtual void ListReset() = 0;
    virtual void FieldChanged(std::size_t row, PictureField field) = 0;

protected:
    ~PictureListObserver() = default;
};

}  // namespace lumora
