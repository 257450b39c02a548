// SPDX-License-Identifier: MIT
// Decoding any stream either gives an image or raises JpegError: no crash, no exit, no hang.
#include "picture/JpegDecoder.h"
#include "picture/JpegError.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool quantize : {false, true}) {
        picture::JpegDecodeOptions options;
        options.quantize = quantize;
        try {
            const QImage image = picture::decodeJpeg(stream, options);
            if (image.isNull())
                __builtin_trap();
        } catch (const picture::JpegError &) {
        }
    }
    return 0;
}
