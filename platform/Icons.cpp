// SPDX-License-Identifier: MIT
#include "Icons.h"

#include <QImage>
#include <QPixmap>

namespace platform {

QIcon iconFromPixels(std::initializer_list<IconPixels> images)
{
    QIcon icon;
    for (const IconPixels &image : images) {
        // Over constant data, which the image copies only should something paint on it.
        const QImage view(reinterpret_cast<const uchar *>(image.argb), image.width, image.height,
                          QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(view));
    }
    return icon;
}

} // namespace platform
