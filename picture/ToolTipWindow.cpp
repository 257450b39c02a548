// SPDX-License-Identifier: MIT
#include "ToolTipWindow.h"

#include "platform/Accessibility.h"

#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

namespace picture {

// Transparent to input (an empty input shape on X11): a box moved up or left to fit the screen
// can land under the pointer, and it must not take the pointer from the picture. Staying on top
// is what the toolkit gives every tooltip anyway; asked for here, it keeps the toolkit from making
// the native window again at its first show, which would lose the input shape.
ToolTipWindow::ToolTipWindow(const QString &text)
    : QLabel(nullptr,
             Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput
                 | Qt::WindowStaysOnTopHint)
{
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A screen reader knows it for a tooltip and speaks it when it shows. The role comes before
    // the text, so that no reader ever hears of it as a label. Its text is its name too, so that
    // it can be read from outside like any window.
    platform::setAccessibleRole(this, QAccessible::ToolTip);
    setText(text);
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

void ToolTipWindow::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    // The toolkit tells readers of every window that shows but a tooltip; without this a reader
    // would never hear it.
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

} // namespace picture
