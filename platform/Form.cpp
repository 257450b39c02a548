// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Accessibility.h"
#include "ApplicationTitle.h"
#include "ExceptionHandling.h"
#include "FontSizedHeight.h"
#include "Fonts.h"
#include "Placement.h"
#include "Scaling.h"
#include "Wayland.h"
#include "WindowManagerQuirks.h"
#include "platform/x11/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace platform {

namespace {

// The form that last became active. Only forms count: the calendar drop-down, tooltips and
// message boxes are not windows that focus can come back from.
const Form *lastActiveForm = nullptr;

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
    m_settle.setInterval(wmquirks::lookEveryMs);
    connect(&m_settle, &QTimer::timeout, this, &Form::settleWhenDone);
    m_maximizedStart.setInterval(wmquirks::maximizedStartLookMs);
    connect(&m_maximizedStart, &QTimer::timeout, this, &Form::maximizeOnceFramed);
}

void Form::setDesignPosition(const QPoint &outerTopLeft)
{
    // On one monitor, or with no monitors known, that is the root window's origin.
    const QScreen *primary = QGuiApplication::primaryScreen();
    m_geometry.setPlace(placement::fromPrimaryMonitor(
        outerTopLeft, primary ? primary->geometry().topLeft() : QPoint()));
    move(m_geometry.place());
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
    m_geometry.setFixedSize(scaling::clientSize(m_designClientSize, t));
    resize(m_geometry.fixedSize());
    wayland::fixSize(*this, m_geometry.fixedSize());
}

void Form::showAsRequested(ShowRequest request, const QString &resourceName)
{
    winId();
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
    if (!objectName().isEmpty() && resourceName.isEmpty()
        && qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        x11::setWindowClass(windowHandle(), objectName(), QCoreApplication::applicationName());
    x11::watchReparenting(windowHandle(), this, [this] {
        if (m_geometry.reparented())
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
        if (wayland::isNative())
            wayland::showMinimizedOnceShown(*this);
        else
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
    m_geometry.resized(event->size());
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
    if (event->type() == QEvent::WindowTitleChange && isVisible() && wayland::isNative())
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
    if (!m_geometry.fixedSize().isValid() || !isVisible())
        return;
    m_sinceChange.start();
    if (!m_settle.isActive())
        m_settle.start();
}

void Form::settleWhenDone()
{
    // While a button is held, a window manager's move or resize by the pointer may still be
    // going on.
    if (m_sinceChange.elapsed() < m_geometry.quietMs() || x11::pointerButtonDown())
        return;
    const FixedGeometry::Request request = m_geometry.settle(
        {size(), frameGeometry().topLeft(), windowState(), screen()->availableGeometry().size()});
    if (request.clientSize && !x11::requestClientSize(windowHandle(), *request.clientSize))
        resize(*request.clientSize);
    if (request.frameTopLeft && !x11::requestFramePosition(windowHandle(), *request.frameTopLeft))
        move(*request.frameTopLeft);
    if (!request.isEmpty()) {
        m_sinceChange.start();
        return;
    }
    m_settle.stop();
    emit settled();
}

void Form::maximizeOnceFramed()
{
    const bool framed = x11::isFramed(windowHandle());
    const bool maximized = framed && x11::isMaximized(windowHandle());
    switch (wmquirks::maximizedStart(m_maximizedStartLooks++, framed, maximized,
                                     size() != m_geometry.fixedSize())) {
    case wmquirks::MaximizedStart::LookAgain:
        return;
    case wmquirks::MaximizedStart::AskToMaximize:
        if (isVisible())
            x11::requestMaximize(windowHandle());
        break;
    case wmquirks::MaximizedStart::Done:
        break;
    }
    m_maximizedStart.stop();
}

} // namespace platform
