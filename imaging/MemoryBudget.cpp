/*
 * Throws an Error naming the file, the need and the budget, both in MiB, when a picture's
 * unstreamable memory passes the budget.
 */
#include "imaging/MemoryBudget.h"

#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"

namespace lumora {

void CheckPictureMemory(std::uint64_t bytes, const std::filesystem::path& file) {
    if (bytes <= kPictureMemoryBudget) {
        return;
    }
    // The need rounds up, so the budget plus one byte shows as 257, never 256.
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    throw Error(ErrorKind::PictureTooLargeForMemory,
                {ShownPath(file), std::to_string((bytes + kMiB - 1) / kMiB),
                 std::to_string(kPictureMemoryBudget / kMiB)});
}

}  // namespace lumora
