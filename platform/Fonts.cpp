// SPDX-License-Identifier: MIT
#include "Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace platform {

QString windowFontFamily()
{
    // Matching the one family is much cheaper at start-up than listing every installed font.
    const QString designFamily = QStringLiteral("MS Sans Serif");
    QFont design(designFamily);
    design.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(design).family().compare(designFamily, Qt::CaseInsensitive) == 0)
        return designFamily;
    return QStringLiteral("DejaVu Sans");
}

QFont fontOfHeight(const QString &family, int charHeight)
{
    QFont font(family);
    font.setPixelSize(charHeight < 0 ? -charHeight : charHeight);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

int textHeight(const QFont &font)
{
    // The line height does not depend on the string measured, so "0" need not be laid out.
    return QFontMetrics(font).height();
}

int charHeight(const QFont &font)
{
    return -font.pixelSize();
}

} // namespace platform
