// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

namespace picture {

// How a stream is decoded: 24-bit colour, or for displays of 8 bits per pixel or fewer, 8 bits
// per pixel through libjpeg's two-pass quantiser with Floyd-Steinberg dithering.
struct JpegDecodeOptions
{
    bool quantize = false;
    int maxColors = 236;
};

// Decodes a whole JPEG stream held in memory with libjpeg at full size and the library's default
// choices (the accurate integer inverse DCT among them), block smoothing requested. Throws
// JpegError when the stream is broken or ends early; never ends the process.
QImage decodeJpeg(const QByteArray &stream, const JpegDecodeOptions &options = {});

} // namespace picture
