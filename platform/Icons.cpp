// SPDX-License-Identifier: MIT
#include "Icons.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace platform {

QIcon iconFromFiles(std::initializer_list<QStringView> paths)
{
    QIcon icon;
    for (const QStringView path : paths) {
        const QString name = path.toString();
        QImageReader reader(name, QFileInfo(name).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace platform
