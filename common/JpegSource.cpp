#include "common/JpegSource.h"

#include "common/JpegState.h"

namespace lumora {

namespace {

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
