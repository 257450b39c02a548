// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

#include <initializer_list>

namespace platform {

// One image of an icon, built into the program: width x height pixels row by row, each
// 0xAARRGGBB with the colour already multiplied by the alpha.
struct IconPixels
{
    int width = 0;
    int height = 0;
    const quint32 *argb = nullptr;
};

// An icon of built-in images. The pixels are used where they lie: they are in the format the
// toolkit keeps an image with transparency in, so for such an image nothing is decoded or copied.
QIcon iconFromPixels(std::initializer_list<IconPixels> images);

} // namespace platform
