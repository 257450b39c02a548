// SPDX-License-Identifier: MIT
#include "Stretch.h"

#include <QList>

#include <algorithm>
#include <stdexcept>

namespace picture {

// Resizes an image by copying whole pixels: one centre-sampling map picks the source column and
// row, with columns worked out once and reused for each row.
int nearestSource(int d, int sourceLength, int destinationLength)
{
    // Doubling keeps the half-pixel centre in integers: 10 to 4 takes 1, 3, 6, 8, below
    // sourceLength while d is below destinationLength.
    return int((2 * qint64(d) + 1) * sourceLength / (2 * qint64(destinationLength)));
}

QImage stretchNearest(const QImage &source, const QSize &size)
{
    // Ruled out first, so that a null result below means a failed allocation.
    if (source.isNull() || size.isEmpty())
        return {};
    QImage result(size, source.format());
    if (result.isNull())
        throw std::runtime_error("Not enough memory to stretch the picture");
    // The bytes copied below are palette indices, meaningless without this table.
    if (source.format() == QImage::Format_Indexed8)
        result.setColorTable(source.colorTable());
    const int bytesPerPixel = source.depth() / 8;
    QList<int> columns(size.width());
    for (int x = 0; x < size.width(); ++x)
        columns[x] = nearestSource(x, source.width(), size.width()) * bytesPerPixel;
    for (int y = 0; y < size.height(); ++y) {
        const uchar *from = source.constScanLine(nearestSource(y, source.height(), size.height()));
        uchar *to = result.scanLine(y);
        for (int x = 0; x < size.width(); ++x, to += bytesPerPixel)
            std::copy_n(from + columns[x], bytesPerPixel, to);
    }
    return result;
}

} // namespace picture
