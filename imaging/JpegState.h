#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <filesystem>

#include "imaging/PictureOrientation.h"
#include "imaging/PictureSize.h"

namespace lumora {

// A libjpeg decoder reading a file, with its errors made safe. libjpeg's errors leave through
// longjmp, which must never cross an object with a destructor: each setjmp lives in a small
// function (ReadHeader's reading, the Protected steps) that holds nothing but a pointer to this
// state, which lives outside every frame the jump crosses (on the heap, or in the frame that calls
// that function). Zero-initialised on creation.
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

// Opens the file and reads its header into a state that is zero-initialised or whose decoder was
// reset (jpeg_abort_decompress) and file closed after its last use; Error naming the file when it
// cannot be read or its size is refused.
void ReadHeader(JpegState& state, const std::filesystem::path& path);

// The steps after the header, each false when libjpeg failed; the message is then in the state.
bool ProtectedCalcDimensions(JpegState* state);
bool ProtectedStart(JpegState* state);
bool ProtectedReadRow(JpegState* state, JSAMPROW row);
bool ProtectedFinish(JpegState* state);

[[noreturn]] void FailWith(const JpegState& state, const std::filesystem::path& path);

PictureSize StoredSizeOf(const jpeg_decompress_struct& decoder);
// The first EXIF segment's Orientation; Upright without one.
PictureOrientation SavedOrientation(const jpeg_decompress_struct& decoder);

}  // namespace lumora
