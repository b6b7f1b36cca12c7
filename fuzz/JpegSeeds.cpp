// JPEG pictures of each kind the decoder meets: baseline, progressive, greyscale, CMYK with and
// without Adobe's marker, YCCK, arithmetic coding, restart markers, no chroma subsampling.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "fuzz/ScratchFile.h"
#include "fuzz/SeedCorpus.h"
#include "platform/Files.h"
#include "tests/support/TestPictures.h"

namespace lumora::fuzz {

namespace {

// Each field sets one compressor option in EncodeJpeg. The defaults store YCbCr with Huffman
// coding and no restart markers, and a seed names only the fields it changes.
struct Coding {
    J_COLOR_SPACE stored = JCS_YCbCr;  // JCS_CMYK and JCS_YCCK take CMYK rows
    bool adobeMarker = true;           // CMYK only: without it, plain (not inverted) ink
    bool arithmetic = false;
    // MCU rows between restart markers; 0 writes none.
    unsigned restartRows = 0;
    bool fullChroma = false;  // 4:4:4 instead of libjpeg's 4:2:0
};

// Lets unique_ptr call fclose on the output when EncodeJpeg's inner block ends.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Installed as the compressor's error_exit, so a libjpeg failure becomes an exception that
// lumora_fuzz_seeds prints before returning 1, instead of libjpeg's default handler ending the
// process.
[[noreturn]] void StopOnError(j_common_ptr) {
    throw std::runtime_error("libjpeg cannot write a seed picture");
}

// Writes a small picture with libjpeg's compressor; errors of our own settings stop the program.
std::string EncodeJpeg(std::int32_t width, std::int32_t height, const Coding& coding) {
    // CMYK and YCCK storage both take four-component CMYK rows; libjpeg converts them to YCCK
    // itself when that is the stored space.
    const bool cmyk = coding.stored == JCS_CMYK || coding.stored == JCS_YCCK;
    ScratchFile scratch("seed.jpg");
    {
        // The inner block closes the file before ReadWholeFile reads it back, so all the
        // compressor wrote has been flushed.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(scratch.Path().c_str(), "wb"));
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        errors.error_exit = StopOnError;
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file.get());
        cinfo.image_width = static_cast<JDIMENSION>(width);
        cinfo.image_height = static_cast<JDIMENSION>(height);
        cinfo.input_components = cmyk ? 4 : 3;
        cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        // jpeg_set_defaults reads in_color_space, so that must be set first; jpeg_set_colorspace
        // then replaces the component layout with the stored space.
        jpeg_set_defaults(&cinfo);
        jpeg_set_colorspace(&cinfo, coding.stored);
        if (cmyk) {
            cinfo.write_Adobe_marker = coding.adobeMarker ? TRUE : FALSE;
        }
        if (coding.fullChroma) {
            // For YCbCr, libjpeg samples the first component 2×2; 1×1 matches the other two, so no
            // component is subsampled.
            cinfo.comp_info[0].h_samp_factor = 1;
            cinfo.comp_info[0].v_samp_factor = 1;
        }
        cinfo.arith_code = coding.arithmetic ? TRUE : FALSE;
        cinfo.restart_in_rows = static_cast<int>(coding.restartRows);
        // TRUE keeps the quantization tables within baseline limits.
        jpeg_set_quality(&cinfo, 75, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * cinfo.input_components);
        while (cinfo.next_scanline < cinfo.image_height) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The values change along the row and down the picture and wrap with 8-bit
                // samples: at i 10 of scanline 2, 10×29 + 2×53 = 396 stores 140.
                row[i] = static_cast<JSAMPLE>(i * 29 + cinfo.next_scanline * 53);
            }
            JSAMPROW rows[] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
    }
    return ReadWholeFile(scratch.Path());
}

std::string TestJpeg(std::int32_t width, std::int32_t height, bool progressive, bool greyscale) {
    ScratchFile scratch("seed.jpg");
    test::WriteTestJpeg(scratch.Path(), test::PatternBitmap(width, height), 80, progressive,
                        greyscale);
    return ReadWholeFile(scratch.Path());
}

}  // namespace

// SeedCorpus copies each seed's name and bytes under jpeg_size and jpeg_decode. Each encoder call
// removes its scratch file when it returns, so calls made one after another can share the path.
std::vector<Seed> JpegSeeds() {
    // Odd sides, so that every reduced scale rounds.
    return {
        {"jpeg", "baseline.jpg", TestJpeg(19, 13, false, false)},
        {"jpeg", "progressive.jpg", TestJpeg(19, 13, true, false)},
        {"jpeg", "greyscale.jpg", TestJpeg(11, 21, false, true)},
        {"jpeg", "greyscale-progressive.jpg", TestJpeg(9, 9, true, true)},
        {"jpeg", "cmyk-adobe.jpg", EncodeJpeg(13, 7, {.stored = JCS_CMYK})},
        {"jpeg", "cmyk-plain.jpg", EncodeJpeg(13, 7, {.stored = JCS_CMYK, .adobeMarker = false})},
        {"jpeg", "ycck.jpg", EncodeJpeg(10, 17, {.stored = JCS_YCCK})},
        {"jpeg", "arithmetic.jpg", EncodeJpeg(17, 11, {.arithmetic = true})},
        {"jpeg", "restarts-444.jpg", EncodeJpeg(25, 18, {.restartRows = 1, .fullChroma = true})},
    };
}

}  // namespace lumora::fuzz
