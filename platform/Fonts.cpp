// SPDX-License-Identifier: MIT
#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

bool installed(const QString &family)
{
    // Looked up in the list of installed families, which the toolkit reads once for its first
    // font anyway. Matching a family that is not installed would first search for its fallbacks,
    // several million instructions at start-up.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

QString windowFontFamily()
{
    // The condensed face comes close to the design font's narrow widths, so that long dates fit
    // the date field; plain DejaVu Sans is the last resort, on every system that has fonts at all.
    for (const QString &family :
         {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed")}) {
        if (installed(family))
            return family;
    }
    return QStringLiteral("DejaVu Sans");
}

QFont fontOfHeight(const QString &family, int charHeight)
{
    QFont font(family);
    font.setPixelSize(charHeight < 0 ? -charHeight : charHeight);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

QFont narrowedToFit(const QFont &font, const QString &text, int width)
{
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= 0 || natural <= width)
        return font;
    // A stretch is a width relative to the face's normal one, and a condensed face is already
    // narrower than that: measured at 100, the text shows how wide the face itself is.
    QFont normal = font;
    normal.setStretch(100);
    const qreal atNormal = QFontMetricsF(normal).horizontalAdvance(text);
    const qreal faceStretch = atNormal > 0 ? 100 * natural / atNormal : 100;
    const int estimate = std::max(1, int(faceStretch * width / natural));
    QFont narrowed = font;
    // Glyph positions are rounded, so the estimate may miss by a little.
    for (int stretch = estimate; stretch > std::max(0, estimate - 3); --stretch) {
        narrowed.setStretch(stretch);
        if (QFontMetricsF(narrowed).horizontalAdvance(text) <= width)
            break;
    }
    return narrowed;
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
