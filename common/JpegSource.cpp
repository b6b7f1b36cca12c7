#include "common/JpegSource.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstring>
#include <string>

#include "common/ExifOrientation.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"

namespace lumora {

// libjpeg's errors leave through longjmp, which must never cross an object with a destructor:
// each setjmp lives in a small function below that holds nothing but a pointer to this state,
// which lives outside every frame the jump crosses (on the heap, or in the frame that calls that
// function). Zero-initialised on creation.
struct JpegState {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errorManager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    std::FILE* file;
    bool created;

    // Also runs when JpegSource's constructor fails half-way.
    ~JpegState() {
        if (created) {
            jpeg_destroy_decompress(&decoder);
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

namespace {

constexpr unsigned kSavedExifBytes = 1024;

JpegState* StateOf(j_common_ptr decoder) {
    return static_cast<JpegState*>(decoder->client_data);
}

[[noreturn]] void ExitWithMessage(j_common_ptr decoder) {
    JpegState* state = StateOf(decoder);
    (*decoder->err->format_message)(decoder, state->message);
    std::longjmp(state->jump, 1);
}

// Warnings are not printed. Those that mean lost picture data (the file ends early, the coded
// data is damaged) end the decode: the picture would be shown with grey or garbled parts.
void EmitMessage(j_common_ptr decoder, int level) {
    if (level >= 0) {
        return;
    }
    switch (decoder->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            ExitWithMessage(decoder);
        default:
            ++decoder->err->num_warnings;
    }
}

bool ProtectedReadHeader(JpegState* state) {
    if (setjmp(state->jump)) {
        return false;
    }
    jpeg_create_decompress(&state->decoder);
    state->created = true;
    jpeg_stdio_src(&state->decoder, state->file);
    // The EXIF segment (APP1) comes before the frame header. Only its first kilobyte is kept: the
    // first directory, which holds the Orientation (a low tag, so among its first entries), follows
    // the TIFF header at once in practice, while the rest (a thumbnail, maker notes: tens of
    // kilobytes) would make a header read several times slower, libjpeg copying it byte by byte.
    // The same limit for sizes and pixels, so that both always agree.
    jpeg_save_markers(&state->decoder, JPEG_APP0 + 1, kSavedExifBytes);
    jpeg_read_header(&state->decoder, TRUE);
    return true;
}

bool ProtectedCalcDimensions(JpegState* state) {
    if (setjmp(state->jump)) {
        return false;
    }
    jpeg_calc_output_dimensions(&state->decoder);
    return true;
}

bool ProtectedStart(JpegState* state) {
    if (setjmp(state->jump)) {
        return false;
    }
    jpeg_start_decompress(&state->decoder);
    return true;
}

bool ProtectedReadRow(JpegState* state, JSAMPROW row) {
    if (setjmp(state->jump)) {
        return false;
    }
    while (jpeg_read_scanlines(&state->decoder, &row, 1) != 1) {
        // Suspension cannot happen with a file source; a zero count would loop forever.
        ERREXIT(&state->decoder, JERR_INPUT_EMPTY);
    }
    return true;
}

bool ProtectedFinish(JpegState* state) {
    if (setjmp(state->jump)) {
        return false;
    }
    jpeg_finish_decompress(&state->decoder);
    return true;
}

// The first EXIF segment's Orientation; Upright without one.
PictureOrientation SavedOrientation(const jpeg_decompress_struct& decoder) {
    for (jpeg_saved_marker_ptr marker = decoder.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) {
            continue;
        }
        // Other APP1 segments (XMP) start with their own name.
        static constexpr char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker->data_length >= sizeof kExif &&
            std::memcmp(marker->data, kExif, sizeof kExif) == 0) {
            return ExifOrientation({marker->data, marker->data_length});
        }
    }
    return PictureOrientation::Upright;
}

[[noreturn]] void FailWith(const JpegState& state, const std::filesystem::path& path) {
    throw Error("Не удаётся декодировать JPEG " + Quoted(path) + ": " + state.message);
}

// Opens the file and reads its header into a zero-initialised state; Error naming the file when
// it cannot be read or its size is refused.
void ReadHeader(JpegState& state, const std::filesystem::path& path) {
    state.decoder.err = jpeg_std_error(&state.errorManager);
    state.decoder.client_data = &state;
    state.errorManager.error_exit = ExitWithMessage;
    state.errorManager.emit_message = EmitMessage;
    state.file = OpenFileForStdioReading(path);
    // libjpeg reads the file in blocks into a buffer of its own; a stdio buffer as well would
    // only add a copy, and its allocation and size query on every header a bulk add reads.
    std::setvbuf(state.file, nullptr, _IONBF, 0);
    if (!ProtectedReadHeader(&state)) {
        FailWith(state, path);
    }
    CheckFilePictureSize(state.decoder.image_width, state.decoder.image_height, path);
}

PictureSize StoredSizeOf(const jpeg_decompress_struct& decoder) {
    return {static_cast<std::int32_t>(decoder.image_width),
            static_cast<std::int32_t>(decoder.image_height)};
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

// What the constructor does up to the size, with the state in this frame and the name not copied:
// a bulk add reads thousands of headers.
PictureSize JpegSource::UprightSizeOf(const std::filesystem::path& path) {
    JpegState state{};
    ReadHeader(state, path);
    return lumora::UprightSize(StoredSizeOf(state.decoder), SavedOrientation(state.decoder));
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
