#include "imaging/JpegState.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <cstring>
#include <string>

#include "imaging/ExifOrientation.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"

namespace lumora {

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

// The kind of a libjpeg failure, by its message code (never by its English text): the common ones
// get texts of their own in the user's language, libjpeg's words kept only as the detail.
ErrorKind KindOfFailure(int messageCode) {
    switch (messageCode) {
        case JERR_NO_SOI:
            return ErrorKind::JpegNotJpeg;
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF:
        case JWRN_JPEG_EOF:
            return ErrorKind::JpegCutShort;
        case JERR_ARITH_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_CCIR601_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_EMPTY_IMAGE:
        case JERR_FRACT_SAMPLE_NOTIMPL:
        case JERR_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_SOF_UNSUPPORTED:
            return ErrorKind::JpegUnsupported;
        // "Unsupported marker type" stays a damaged file's: a broken segment length lands on
        // stray bytes far more often than a file of another standard (JPEG-LS) is named .jpg.
        default:
            return ErrorKind::JpegDecodeFailed;
    }
}

bool ProtectedReadHeader(JpegState* state) {
    if (setjmp(state->jump)) {
        return false;
    }
    // A reader of many headers keeps its decoder from one file to the next.
    if (!state->created) {
        jpeg_create_decompress(&state->decoder);
        state->created = true;
    }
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

}  // namespace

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
    throw Error(KindOfFailure(state.errorManager.msg_code), {ShownPath(path), state.message});
}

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

}  // namespace lumora
