// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Accessibility.h"
#include "ApplicationTitle.h"
#include "ExceptionHandling.h"
#include "FontSizedHeight.h"
#include "Fonts.h"
#include "Scaling.h"
#include "WindowTitle.h"
#include "platform/x11/Window.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace platform {

namespace {

// The form that last became active. Only forms count: the calendar drop-down, tooltips and
// message boxes are not windows that focus can come back from.
const Form *lastActiveForm = nullptr;

// How often a pending size change looks whether the window manager is done, and how long the
// geometry and state must have been quiet: a maximise may announce its new size before its new
// state, and a restore may come in several steps.
constexpr int settlePollMs = 50;
constexpr int settleQuietMs = 150;

// How often a maximised start looks whether the window manager has framed the window, and for how
// many looks: a window manager that frames nothing is not waited for beyond them.
constexpr int framedPollMs = 50;
constexpr int framedChecks = 100;

} // namespace

Form::Form(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    installAccessibleInterfaces();
    // Window managers tie maximising to resizing, so the window stays resizable for them and a
    // size change that is not a maximise is undone, once the window manager's move or resize is
    // over: during their resize grab window managers refuse or misapply a client's requests.
    m_settle.setInterval(settlePollMs);
    connect(&m_settle, &QTimer::timeout, this, &Form::settleWhenDone);
    m_maximizedStart.setInterval(framedPollMs);
    connect(&m_maximizedStart, &QTimer::timeout, this, &Form::maximizeOnceFramed);
}

void Form::setDesignPosition(const QPoint &outerTopLeft)
{
    m_place = outerTopLeft;
    move(outerTopLeft);
}

void Form::setDesignClientSize(const QSize &size)
{
    m_designClientSize = size;
}

void Form::scaleToDisplay()
{
    const QFont designFont = font();
    const int p = scaling::cappedDensity(
        qRound(screen()->logicalDotsPerInchY()), m_designClientSize, screen()->size(),
        [&designFont](int density) {
            return textHeight(fontOfHeight(
                designFont.family(), scaling::windowFontHeight(charHeight(designFont), density)));
        });
    if (p != scaling::designDensity)
        setFont(fontOfHeight(font().family(), scaling::windowFontHeight(charHeight(font()), p)));

    const int t = textHeight(font());
    if (t != scaling::designTextHeight) {
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            if (child->testAttribute(Qt::WA_SetFont))
                child->setFont(
                    fontOfHeight(child->font().family(),
                                 scaling::childFontHeight(charHeight(child->font()), t, p)));
            QRect rect = scaling::childRect(child->geometry(), t);
            if (const auto *sized = dynamic_cast<const FontSizedHeight *>(child))
                rect.setHeight(sized->heightForFont());
            child->setGeometry(rect);
        }
    }
    m_fixedSize = scaling::clientSize(m_designClientSize, t);
    resize(m_fixedSize);
}

void Form::showAsRequested(ShowRequest request)
{
    // The toolkit gives a window with an empty title the application's name when it makes the
    // native window. The title is emptied again before the window is mapped, so that no one who
    // can see the window reads that name: the title is empty until it is first written.
    winId();
    if (platform::windowTitle(*this).isEmpty())
        x11::setTitle(windowHandle(), {});
    // The task-bar entry shows the application title, never the clock in the window title.
    x11::setIconName(windowHandle(), applicationTitle());
    x11::setDesktopFileName(windowHandle(), QGuiApplication::desktopFileName());
    switch (request) {
    case ShowRequest::Maximized:
        showMaximized();
        m_maximizedStart.start();
        break;
    case ShowRequest::MinimizedWithoutActivation:
        // Mapped iconic: the window manager shows only the task-bar entry and activates nothing
        // until the user restores it.
        showMinimized();
        break;
    case ShowRequest::Normal:
        show();
        break;
    }
}

bool Form::event(QEvent *event)
{
    return guardHandler([this, event] {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate)
            handleActivation();
        return handled;
    });
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fixedSize.isValid() && event->size() != m_fixedSize)
        m_resized = true;
    geometryChanged();
}

void Form::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    geometryChanged();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Some window managers end a maximise by the state alone, without a new geometry.
    if (event->type() == QEvent::WindowStateChange)
        geometryChanged();
}

void Form::handleActivation()
{
    const bool focusCameBack = lastActiveForm && lastActiveForm != this;
    lastActiveForm = this;
    if (m_activatedBefore && !focusCameBack)
        return;
    m_activatedBefore = true;
    if (!focusWidget())
        focusNextPrevChild(true);
    emit activated(this);
}

void Form::geometryChanged()
{
    if (!m_fixedSize.isValid() || !isVisible())
        return;
    m_sinceChange.start();
    if (!m_settle.isActive())
        m_settle.start();
}

void Form::settleWhenDone()
{
    if (m_sinceChange.elapsed() < settleQuietMs || x11::pointerButtonDown())
        return;
    m_settle.stop();
    if (!keepSizeAndPlace())
        emit settled();
}

bool Form::keepSizeAndPlace()
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return false;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The place before maximising is kept for the restore.
        m_wasMaximized = true;
        m_resized = false;
        return false;
    }
    const QPoint outer = frameGeometry().topLeft();
    if (!m_resized && !m_wasMaximized) {
        // Moved at its own size: by the user, by the title bar. That is its place now.
        m_place = outer;
        return false;
    }
    m_resized = false;
    m_wasMaximized = false;
    // Size and place go in separate requests, so that the size alone never moves the window; the
    // place is asked for only where the size change or the restore took the window from it.
    bool asked = false;
    if (size() != m_fixedSize) {
        asked = true;
        if (!x11::requestClientSize(windowHandle(), m_fixedSize))
            resize(m_fixedSize);
    }
    if (outer != m_place) {
        asked = true;
        if (!x11::requestFramePosition(windowHandle(), m_place))
            move(m_place);
    }
    return asked;
}

// Some window managers (mutter 48) often map a window that asked to start maximised at its own
// size. Once the window is framed, and so managed, the window manager is asked again, as for a
// maximise by the user, unless its state says maximised and the window has grown already (the
// state alone may still be the one the toolkit wrote before mapping); asking again for a state
// the window has is no change.
void Form::maximizeOnceFramed()
{
    if (!x11::isFramed(windowHandle())) {
        if (++m_framedChecks >= framedChecks)
            m_maximizedStart.stop();
        return;
    }
    m_maximizedStart.stop();
    const bool maximized = x11::isMaximized(windowHandle()) && size() != m_fixedSize;
    if (isVisible() && !maximized)
        x11::requestMaximize(windowHandle());
}

} // namespace platform
