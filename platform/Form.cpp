// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Accessibility.h"
#include "ApplicationTitle.h"
#include "ExceptionHandling.h"
#include "FontSizedHeight.h"
#include "Fonts.h"
#include "Placement.h"
#include "Scaling.h"
#include "platform/x11/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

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
// After asking for the size or place back, how long to wait for the answer before looking again,
// doubled at each request up to the longest wait; and how often to ask before leaving the window
// as the window manager keeps it.
constexpr int askAgainAfterMs = 300;
constexpr int askAgainAtMostAfterMs = 1000;
constexpr int mostRequests = 60;
// How much of the work area a maximised window's frame and a desktop's panel may take, which a
// window manager that tells nothing else may leave out of a maximised window.
constexpr QSize maximizedFrameAllowance(40, 100);
// At its size, how often it asks for its place alone.
constexpr int mostPlaceRequests = 3;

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
    // On one monitor, or with no monitors known, that is the root window's origin.
    const QScreen *primary = QGuiApplication::primaryScreen();
    m_place = placement::fromPrimaryMonitor(outerTopLeft,
                                            primary ? primary->geometry().topLeft() : QPoint());
    move(m_place);
}

void Form::setDesignClientSize(const QSize &size)
{
    m_designClientSize = size;
}

void Form::scaleToDisplay()
{
    const QFont designFont = font();
    const int p = scaling::cappedDensity(
        qRound(screen()->logicalDotsPerInchY()), charHeight(designFont), m_designClientSize,
        screen()->size(), [&designFont](int density) {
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
    winId();
    const QString name = QCoreApplication::applicationName();
    // The task-bar entry shows the application title, never the clock in the window title.
    x11::setIconName(windowHandle(), applicationTitle());
    // KWin draws the application icon of a window's desktop entry in the title bar instead of
    // the window's icon: of the entry the window names, else of the one whose StartupWMClass is
    // the window's instance name (KWin 6). So on X11 the window names no entry, though newer
    // toolkits name the application's, and its instance is the form's own name, as a browser
    // names its main window. Docks match the window to its entry by the class, the
    // application's name, which the entry's StartupWMClass names. A resource name the user gave
    // (-name, RESOURCE_NAME) is no such name and stays.
    x11::removeDesktopEntryName(windowHandle());
    if (!objectName().isEmpty()
        && x11::windowInstance(windowHandle()).compare(name, Qt::CaseInsensitive) == 0)
        x11::setWindowClass(windowHandle(), objectName(), name);
    x11::watchReparenting(windowHandle(), this, [this] {
        m_reframed = true;
        geometryChanged();
    });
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
    // Where the toolkit draws the title bar itself (Wayland's client-side decorations), it paints
    // a new title only with the window's next frame: a pixel of that is asked for, or the bar
    // would go on showing the first title.
    if (event->type() == QEvent::WindowTitleChange && isVisible()
        && QGuiApplication::platformName() != QLatin1String("xcb"))
        update(0, 0, 1, 1);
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
    const int quietMs = m_requests == 0
        ? settleQuietMs
        : std::min(askAgainAfterMs << std::min(m_requests - 1, 8), askAgainAtMostAfterMs);
    if (m_sinceChange.elapsed() < quietMs || x11::pointerButtonDown())
        return;
    if (m_requests < mostRequests && keepSizeAndPlace()) {
        // Looked at again once the answer has had its time, and asked again until it holds: a
        // window manager still resizing drops the request, and some resize in ways this program
        // cannot see, as KWin's own frame through XWayland holds no button of the X server's.
        ++m_requests;
        m_sinceChange.start();
        return;
    }
    m_settle.stop();
    m_requests = 0;
    emit settled();
}

bool Form::keepSizeAndPlace()
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return false;
    // A window as large as the whole work area, but for a frame around it, is maximised too,
    // where the window manager has never said when it maximises: weston's, for an X11 window,
    // sets no _NET_WM_STATE (nor a work area beside its panel, nor its frame's extents). Its
    // size, not its place, since the new place may be told later than the new size. A window
    // manager that says so is taken at its word: restored from a maximised start, the window may
    // still be as large until the program undoes it.
    const bool maximizedState = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_maximizedStateSeen = m_maximizedStateSeen || maximizedState;
    const QSize largest = screen()->availableGeometry().size() - maximizedFrameAllowance;
    if (maximizedState
        || (!m_maximizedStateSeen && width() >= largest.width() && height() >= largest.height())) {
        // The place before maximising is kept for the restore.
        m_wasMaximized = true;
        m_resized = false;
        return false;
    }
    const QPoint outer = frameGeometry().topLeft();
    if (!m_resized && !m_wasMaximized && !m_reframed && m_requests == 0) {
        // Moved at its own size: by the user, by the title bar. That is its place now.
        m_place = outer;
        return false;
    }
    m_resized = false;
    m_wasMaximized = false;
    m_reframed = false;
    // Size and place go in separate requests, so that the size alone never moves the window; the
    // place is asked for only where the size change or the restore took the window from it.
    bool asked = false;
    if (size() != m_fixedSize) {
        asked = true;
        if (!x11::requestClientSize(windowHandle(), m_fixedSize))
            resize(m_fixedSize);
    }
    if (outer != m_place) {
        if (asked || m_requests < mostPlaceRequests) {
            asked = true;
            if (!x11::requestFramePosition(windowHandle(), m_place))
                move(m_place);
        } else {
            // At its size, the frame stays where the window manager puts it, which may be beside
            // the place asked for by a frame it does not announce (weston's shadow): that is the
            // window's place now.
            m_place = outer;
        }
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
