// SPDX-License-Identifier: MIT
#include "ToolTipWindow.h"

#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

namespace picture {

ToolTipWindow::ToolTipWindow(const QString &text)
    : QLabel(text, nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its text as its name too, so that it can be read from outside like any window.
    setWindowTitle(text);
    adjustSize();
}

void ToolTipWindow::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace picture
