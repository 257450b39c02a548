// SPDX-License-Identifier: MIT
#pragma once

#include "FixedGeometry.h"
#include "ShowRequest.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

namespace platform {

// A designed top-level window: placed with its outer top-left corner exactly at its design
// position, fixed at its design size except while maximised, scaled once to the display, and with
// an activation signal for the handler that fills it in once it has the focus.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    // The outer top-left corner, measured from the primary monitor's top-left corner; it is never
    // scaled or moved to fit the screen.
    void setDesignPosition(const QPoint &outerTopLeft);
    // Recorded here, applied by scaleToDisplay().
    void setDesignClientSize(const QSize &size);

    // Scales the window font, the children and the client size from the design's 96 pixels per
    // inch and text height 13 to this display; applied once, after the children exist.
    void scaleToDisplay();

    // On X11 the form's object name, where it has one, is the window's instance name, unless
    // the user gave a resource name: resourceName (-name, as the command line gave it) or
    // RESOURCE_NAME.
    void showAsRequested(ShowRequest request, const QString &resourceName = {});

signals:
    // The first time the window becomes the program's focused window, and again only when focus
    // comes back to it from another form of the program. Focus is already on the first control.
    void activated(QObject *sender);
    // A change of geometry or state has been quiet for a while and the window is as it stays:
    // maximised, moved by the user, or back at its size and place. Not emitted where the form
    // has just asked for its size or place back; that change, once it comes, settles in turn.
    void settled();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void handleActivation();
    void geometryChanged();
    void settleWhenDone();
    void maximizeOnceFramed();

    QSize m_designClientSize;
    FixedGeometry m_geometry;
    bool m_activatedBefore = false;
    // A change of geometry or state waits for quiet before it is looked at.
    QTimer m_settle;
    QElapsedTimer m_sinceChange;
    // A maximised start, looked at again once the window manager has framed the window.
    QTimer m_maximizedStart;
    int m_maximizedStartLooks = 0;
};

} // namespace platform
