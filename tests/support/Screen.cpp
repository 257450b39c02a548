// SPDX-License-Identifier: MIT
#include "Screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace testsupport {

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QRect boundsOfNot(const QImage &image, const QRect &area, const QColor &background)
{
    const QRgb bg = background.rgb() | 0xFF000000;
    int left = area.right() + 1, top = area.bottom() + 1, right = area.left() - 1,
        bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != bg) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool allPixels(const QImage &image, const QRect &rect, const QColor &color)
{
    const QRgb wanted = color.rgb() | 0xFF000000;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != wanted)
                return false;
    return true;
}

} // namespace testsupport
