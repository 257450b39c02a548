// SPDX-License-Identifier: MIT
#include "Wayland.h"

#include "Translation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::wayland {

bool isNative()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void fixSize(QWidget &window, const QSize &size)
{
    if (!isNative())
        return;
    window.setFixedSize(size);
    // The window's state is known here as soon as it is asked for, before the compositor's
    // configure for it comes, so the limits the toolkit applies to that configure are already
    // the new ones.
    window.winId();
    QObject::connect(window.windowHandle(), &QWindow::windowStateChanged, &window,
                     [&window, size](Qt::WindowState state) {
                         if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
                             window.setMinimumSize(0, 0);
                             window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                         } else if (state != Qt::WindowMinimized) {
                             window.setFixedSize(size);
                         }
                     });
}

namespace {

// Waits for the window's first expose, which comes after the compositor's first configure, then
// minimises it once and goes.
class MinimizeOnceExposed : public QObject
{
public:
    explicit MinimizeOnceExposed(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        m_window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle()
            && m_window.windowHandle()->isExposed()) {
            m_window.windowHandle()->removeEventFilter(this);
            // Once the first frame that the expose paints is committed: a compositor maps the
            // window only with its first buffer, and minimises only a mapped one.
            QTimer::singleShot(0, &m_window, [window = &m_window] { window->showMinimized(); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

void showMinimizedOnceShown(QWidget &window)
{
    window.winId();
    new MinimizeOnceExposed(window);
    window.show();
}

QString lostConnectionCause()
{
    // The display as the session names it, as the toolkit's client library finds it.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("wayland-0");
    return translated("Platform", "lost the connection to the Wayland display \"%1\"").arg(display);
}

} // namespace platform::wayland
