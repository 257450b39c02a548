// SPDX-License-Identifier: MIT
#include "ToolTipController.h"

#include "ToolTipPlacement.h"
#include "platform/x11/Pointer.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace picture {

// Turns pointer, key and activation events into showing and hiding one control's tooltip. Events
// and the single-shot timer are passed to m_timing, which answers whether to show or hide and
// names the next deadline; schedule() then sets the timer anew, so it has to follow each change to
// m_timing. All times are milliseconds of m_clock, which is started before any event can arrive.
ToolTipController::ToolTipController(QWidget *control, const QString &text)
    : QObject(control)
    , m_control(control)
    , m_text(text)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ToolTipController::onDeadline);
    // Without tracking, the control would get mouse moves only while a button is held.
    m_control->setMouseTracking(true);
    m_control->installEventFilter(this);
    // Keys, clicks and wheel turns in other widgets dismiss the tip too. The control's own events
    // pass through both filters, so they are handled twice.
    qApp->installEventFilter(this);
}

bool ToolTipController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_control)
            m_pointerOver = true;
        break;
    case QEvent::MouseMove:
        if (watched == m_control) {
            m_pointerOver = true;
            m_timing.pointerMovedOverPicture(m_clock.elapsed());
            schedule();
        }
        break;
    case QEvent::Leave:
        // Onto the window's background, the date field, or off the program's windows.
        if (watched == m_control) {
            m_pointerOver = false;
            dismiss();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationDeactivate:
        dismiss();
        break;
    default:
        break;
    }
    return false;
}

void ToolTipController::dismiss()
{
    if (m_timing.dismiss() == ToolTipTiming::Action::Hide)
        hideWindow();
    schedule();
}

void ToolTipController::onDeadline()
{
    // From the picture's own enter and leave events: the window system says them of the window
    // the pointer is in, where the toolkit's search by the pointer's place would use the window's
    // stored place, which a window manager that moves the frame without telling the client leaves
    // behind.
    const bool overControl = m_pointerOver && m_control->isVisible();
    const bool active = QApplication::activeWindow() != nullptr;
    switch (m_timing.deadlineReached(m_clock.elapsed(), overControl, active)) {
    case ToolTipTiming::Action::Show:
        show();
        break;
    case ToolTipTiming::Action::Hide:
        hideWindow();
        break;
    case ToolTipTiming::Action::None:
        break;
    }
    schedule();
}

void ToolTipController::schedule()
{
    const std::optional<qint64> deadline = m_timing.nextDeadline();
    if (!deadline) {
        m_timer.stop();
        return;
    }
    // A deadline already past, say 500 at 520, gives 0 rather than a negative wait.
    m_timer.start(int(std::max<qint64>(0, *deadline - m_clock.elapsed())));
}

void ToolTipController::show()
{
    const QPoint hotSpot = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(hotSpot);
    if (!screen)
        screen = m_control->screen();
    const int shapeBottom
        = platform::x11::pointerShapeBottom().value_or(platform::x11::cursorSize());
    ToolTipWindow &window = tipWindow();
    // Sized first, because the placement depends on the window's size.
    window.adjustSize();
    window.move(toolTipPosition(hotSpot, shapeBottom, window.size(), screen->geometry()));
    window.show();
}

ToolTipWindow &ToolTipController::tipWindow() const
{
    // Made when first shown; hideWindow() does not create it.
    if (!m_window)
        m_window = std::make_unique<ToolTipWindow>(m_text);
    return *m_window;
}

void ToolTipController::hideWindow()
{
    if (m_window)
        m_window->hide();
}

} // namespace picture
