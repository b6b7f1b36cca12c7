#include "imaging/JpegSource.h"

#include "imaging/JpegState.h"
#include "imaging/MemoryBudget.h"

namespace lumora {

namespace {

// The coefficient buffer libjpeg allocates for a picture stored in several scans (progressive, or
// sequential with the components in scans of their own): every block of every component, whatever
// the output scale. Read from the header alone, before anything is allocated.
std::uint64_t MultiScanBufferBytes(const jpeg_decompress_struct& decoder) {
    std::uint64_t bytes = 0;
    for (int c = 0; c < decoder.num_components; ++c) {
        const jpeg_component_info& component = decoder.comp_info[c];
        const auto roundUp = [](std::uint64_t value, std::uint64_t step) {
            return (value + step - 1) / step * step;
        };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

std::uint8_t Scale255(unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

}  // namespace

JpegSource::JpegSource(const std::filesystem::path& path)
    : path_(path), state_(std::make_unique<JpegState>()) {
    ReadHeader(*state_, path);
    storedSize_ = StoredSizeOf(state_->decoder);
    orientation_ = SavedOrientation(state_->decoder);

    const J_COLOR_SPACE space = state_->decoder.jpeg_color_space;
    cmyk_ = space == JCS_CMYK || space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not into RGB; the last step is ours.
    state_->decoder.out_color_space = cmyk_ ? JCS_CMYK : JCS_EXT_BGR;
}

JpegSource::~JpegSource() = default;

void JpegSource::Fail() const {
    FailWith(*state_, path_);
}

void JpegSource::SetScale(int scaleNum) {
    state_->decoder.scale_num = static_cast<unsigned>(scaleNum);
    state_->decoder.scale_denom = 8;
    if (!ProtectedCalcDimensions(state_.get())) {
        Fail();
    }
}

PictureSize JpegSource::ScaledSize(int scaleNum) {
    SetScale(scaleNum);
    return {static_cast<std::int32_t>(state_->decoder.output_width),
            static_cast<std::int32_t>(state_->decoder.output_height)};
}

void JpegSource::Start(int scaleNum) {
    SetScale(scaleNum);
    CheckFilePictureSize(state_->decoder.output_width, state_->decoder.output_height, path_);
    // The one part of a decode that cannot be streamed: checked against the budget first, and
    // libjpeg held to it too (past it, it fails for want of a backing store instead of allocating).
    if (jpeg_has_multiple_scans(&state_->decoder)) {
        CheckPictureMemory(MultiScanBufferBytes(state_->decoder), path_);
    }
    state_->decoder.mem->max_memory_to_use = static_cast<long>(kPictureMemoryBudget);
    if (!ProtectedStart(state_.get())) {
        Fail();
    }
    outputSize_ = {static_cast<std::int32_t>(state_->decoder.output_width),
                   static_cast<std::int32_t>(state_->decoder.output_height)};
    if (cmyk_) {
        cmykRow_.resize(static_cast<std::size_t>(outputSize_.width) * 4);
    }
}

void JpegSource::ReadRow(std::uint8_t* bgr) {
    if (!cmyk_) {
        if (!ProtectedReadRow(state_.get(), bgr)) {
            Fail();
        }
        return;
    }
    if (!ProtectedReadRow(state_.get(), cmykRow_.data())) {
        Fail();
    }
    // Adobe writes CMYK inverted (0 = full ink); other writers store it plain.
    const bool inverted = state_->decoder.saw_Adobe_marker;
    const std::uint8_t* in = cmykRow_.data();
    for (std::int32_t x = 0; x < outputSize_.width; ++x, in += 4, bgr += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = Scale255(y, k);
        bgr[1] = Scale255(m, k);
        bgr[2] = Scale255(c, k);
    }
}

void JpegSource::Finish() {
    if (!ProtectedFinish(state_.get())) {
        Fail();
    }
}

}  // namespace lumora
