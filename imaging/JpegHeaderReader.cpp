/*
 * Reads only a JPEG's header to give its size as seen upright, optionally checking first that the
 * file's data runs to its end marker. One decoder state is made on first use and kept across
 * calls. A guard closes the file and resets the decoder however each read ends.
 */
#include "imaging/JpegHeaderReader.h"

#include "imaging/JpegEnd.h"
#include "imaging/JpegState.h"
#include "platform/Error.h"
#include "platform/QuotedPath.h"

namespace lumora {

namespace {

// Closes the file and makes the decoder ready for the next one, however the read ended.
class EndOfRead {
public:
    explicit EndOfRead(JpegState& state) : state_(state) {}
    ~EndOfRead() {
        if (state_.file != nullptr) {
            std::fclose(state_.file);
            state_.file = nullptr;
        }
        if (state_.created) {
            jpeg_abort_decompress(&state_.decoder);
        }
    }
    EndOfRead(const EndOfRead&) = delete;
    EndOfRead& operator=(const EndOfRead&) = delete;

private:
    JpegState& state_;
};

}  // namespace

JpegHeaderReader::JpegHeaderReader() = default;

JpegHeaderReader::~JpegHeaderReader() = default;

PictureSize JpegHeaderReader::UprightSizeOf(const std::filesystem::path& path, bool checkComplete) {
    if (!state_) {
        state_ = std::make_unique<JpegState>();
    }
    // Declared before ReadHeader, so an Error thrown there or by the end-marker check still closes
    // the file.
    const EndOfRead end(*state_);
    ReadHeader(*state_, path);
    // Runs while the file is still open, before the guard closes it.
    if (checkComplete && !EndsWithEndOfImage(state_->file)) {
        throw Error(ErrorKind::JpegEndMarkerMissing, {ShownPath(path)});
    }
    return UprightSize(StoredSizeOf(state_->decoder), SavedOrientation(state_->decoder));
}

}  // namespace lumora
