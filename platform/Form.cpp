// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Accessibility.h"
#include "ApplicationTitle.h"
#include "ExceptionHandling.h"
#include "FontSizedHeight.h"
#include "Fonts.h"
#include "Scaling.h"
#include "X11.h"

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
    // size change that is not a maximise is undone. The check waits for the events already queued,
    // since a maximise may announce its new size before its new state.
    m_sizeCheck.setSingleShot(true);
    m_sizeCheck.setInterval(0);
    connect(&m_sizeCheck, &QTimer::timeout, this, &Form::keepFixedSize);
}

void Form::setDesignPosition(const QPoint &outerTopLeft)
{
    move(outerTopLeft);
}

void Form::setDesignClientSize(const QSize &size)
{
    m_designClientSize = size;
}

void Form::scaleToDisplay()
{
    const int p = qRound(screen()->logicalDotsPerInchY());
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
    // The task-bar entry shows the application title, never the clock in the window title.
    winId();
    x11::setIconName(windowHandle(), applicationTitle());
    x11::setDesktopFileName(windowHandle(), QGuiApplication::desktopFileName());
    switch (request) {
    case ShowRequest::Maximized:
        showMaximized();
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
    try {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate)
            handleActivation();
        return handled;
    } catch (...) {
        showCurrentException();
        return true;
    }
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fixedSize.isValid() && event->size() != m_fixedSize)
        m_sizeCheck.start();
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

void Form::keepFixedSize()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (size() != m_fixedSize)
        resize(m_fixedSize);
}

} // namespace platform
