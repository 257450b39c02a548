// SPDX-License-Identifier: MIT
#include "LineHeight.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace calendar {

int lineHeightOf(const QFont &font, const QString &text)
{
    // A line laid out takes the ascent and descent of every face its text is drawn in.
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetricsF metrics(font);
    const qreal above = std::max<qreal>(0, line.ascent() - metrics.ascent());
    const qreal below = std::max<qreal>(0, line.descent() - metrics.descent());
    return QFontMetrics(font).height() + qCeil(above + below);
}

} // namespace calendar
