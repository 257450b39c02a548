// SPDX-License-Identifier: MIT
#include "Stretch.h"

#include <QList>

#include <stdexcept>

namespace picture {

int nearestSource(int d, int sourceLength, int destinationLength)
{
    return int((2 * qint64(d) + 1) * sourceLength / (2 * qint64(destinationLength)));
}

namespace {

// Each row from its nearest source row, each pixel from its nearest source column. The pixel's
// size is a constant for the formats the decoder makes (0: given at run time, for the others), so
// that a pixel is a few moves: a copy call for each pixel cost more than the stretch itself.
template<int bytesPerPixel>
void stretchRows(const QImage &source, QImage &result, const QList<int> &columns,
                 int bytesAtRunTime = bytesPerPixel)
{
    const int size = bytesPerPixel ? bytesPerPixel : bytesAtRunTime;
    const int width = result.width(), height = result.height();
    for (int y = 0; y < height; ++y) {
        const uchar *from = source.constScanLine(nearestSource(y, source.height(), height));
        uchar *to = result.scanLine(y);
        for (int x = 0; x < width; ++x, to += size) {
            const uchar *pixel = from + columns[x];
            for (int byte = 0; byte < size; ++byte)
                to[byte] = pixel[byte];
        }
    }
}

} // namespace

QImage stretchNearest(const QImage &source, const QSize &size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    QImage result(size, source.format());
    if (result.isNull())
        throw std::runtime_error("Not enough memory to stretch the picture");
    if (source.format() == QImage::Format_Indexed8)
        result.setColorTable(source.colorTable());
    const int bytesPerPixel = source.depth() / 8;
    QList<int> columns(size.width());
    for (int x = 0; x < size.width(); ++x)
        columns[x] = nearestSource(x, source.width(), size.width()) * bytesPerPixel;
    switch (bytesPerPixel) {
    case 1:
        stretchRows<1>(source, result, columns);
        break;
    case 3:
        stretchRows<3>(source, result, columns);
        break;
    case 4:
        stretchRows<4>(source, result, columns);
        break;
    default:
        stretchRows<0>(source, result, columns, bytesPerPixel);
    }
    return result;
}

} // namespace picture
