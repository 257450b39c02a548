// SPDX-License-Identifier: MIT
#include "JpegDecoder.h"

#include "JpegError.h"

#include <csetjmp>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace picture {

namespace {

struct ErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own error exit ends the process. This one leaves the library's frames by longjmp to
// the decoding function, which throws from C++ code; no C++ object lives in the frames it skips.
[[noreturn]] void fail(j_common_ptr info, const char *reason)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", reason);
    std::longjmp(errors->jump, 1);
}

void errorExit(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning tells of damaged data, which libjpeg would paper over with grey; here it is an error
// like any other. Trace messages are dropped.
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        errorExit(info);
}

void initSource(j_decompress_ptr) { }

// All bytes were handed over at the start, so asking for more means the stream ended early.
boolean fillInputBuffer(j_decompress_ptr info)
{
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    jpeg_source_mgr *source = info->src;
    if (count <= 0)
        return;
    if (size_t(count) > source->bytes_in_buffer)
        ERREXIT(info, JERR_INPUT_EOF);
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) { }

// Bounds for streams from elsewhere: a header may claim an image of gigabytes, and a progressive
// stream may hold any number of scans, each a pass over the whole image.
constexpr qint64 maxPixels = qint64(1) << 26;
constexpr int maxScans = 1000;

void checkProgress(j_common_ptr info)
{
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maxScans)
        fail(info, "too many scans");
}

} // namespace

QImage decodeJpeg(const QByteArray &stream, const JpegDecodeOptions &options)
{
    jpeg_decompress_struct info = {};
    ErrorManager errors = {};
    jpeg_source_mgr source = {};
    // Assigned between setjmp and longjmp, read after: it must not live in a register.
    QImage image;
    QImage *volatile result = &image;

    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.manager.emit_message = emitMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        *result = QImage();
        throw JpegError(std::string("JPEG error: ") + errors.message);
    }

    jpeg_create_decompress(&info);
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = reinterpret_cast<const JOCTET *>(stream.constData());
    source.bytes_in_buffer = size_t(stream.size());
    info.src = &source;

    jpeg_progress_mgr progress = {};
    progress.progress_monitor = checkProgress;
    info.progress = &progress;

    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * qint64(info.image_height) > maxPixels)
        fail(reinterpret_cast<j_common_ptr>(&info), "image too large");
    info.scale_num = 1;
    info.scale_denom = 1;
    info.do_block_smoothing = TRUE;
    info.out_color_space = JCS_RGB;
    if (options.quantize) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = options.maxColors;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&info);

    const int width = int(info.output_width);
    const int height = int(info.output_height);
    *result
        = QImage(width, height, options.quantize ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (result->isNull()) {
        jpeg_destroy_decompress(&info);
        throw JpegError("JPEG error: out of memory for the decoded image");
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = result->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (options.quantize) {
        QList<QRgb> colors;
        for (int i = 0; i < info.actual_number_of_colors; ++i)
            colors.append(qRgb(info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]));
        result->setColorTable(colors);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

} // namespace picture
