// SPDX-License-Identifier: MIT
#include "WindowTitle.h"

#include "platform/x11/Window.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char titleProperty[] = "platformWindowTitle";

} // namespace

void setWindowTitle(QWidget &window, const QString &title)
{
    if (!window.isWindow() || !window.windowHandle()
        || !x11::setTitle(window.windowHandle(), title)) {
        if (window.property(titleProperty).isValid())
            window.setProperty(titleProperty, QVariant());
        window.setWindowTitle(title);
        // Off X11 the toolkit may draw the title bar itself, as on Wayland with client-side
        // decorations, and it paints a new title only with the window's next content: a pixel of
        // that is asked for, or the title bar would go on showing the first title.
        if (window.windowHandle() && window.isVisible())
            window.update(0, 0, 1, 1);
        return;
    }
    window.setProperty(titleProperty, title);
    // The toolkit announces a new title to screen readers when it writes one; this one it did not.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(&window, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString windowTitle(const QWidget &window)
{
    const QVariant title = window.property(titleProperty);
    return title.isValid() ? title.toString() : window.windowTitle();
}

} // namespace platform
