// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

#include <optional>

namespace platform {

// What a window of fixed size that still maximises asks for once a change of its geometry or
// state has been quiet: a size change that was no maximise is undone, the place it had before a
// resize or a maximise is asked for back, and a move at its own size is the user's new place. Pure:
// the form tells it what it sees and sends the requests it returns; the window managers' ways are
// in WindowManagerQuirks.
class FixedGeometry
{
public:
    struct Observed
    {
        QSize clientSize;
        QPoint frameTopLeft;
        Qt::WindowStates state;
        QSize workArea;
    };

    struct Request
    {
        std::optional<QSize> clientSize;
        std::optional<QPoint> frameTopLeft;
        bool isEmpty() const { return !clientSize && !frameTopLeft; }
    };

    void setFixedSize(QSize size) { m_fixedSize = size; }
    QSize fixedSize() const { return m_fixedSize; }
    // The outer top-left corner the window keeps while not maximised: its design position, then
    // wherever the user moves it by its title bar.
    void setPlace(QPoint place) { m_place = place; }
    QPoint place() const { return m_place; }

    // A resize event, to this client size.
    void resized(QSize clientSize);
    // The window was given a parent, the first one included. Returns whether that framed it anew,
    // so that its size and place are to be looked at again.
    bool reparented();

    // How long the geometry must have been quiet before settle().
    int quietMs() const;
    // What to ask for now; nothing once the window is as it stays, which ends this round of
    // requests.
    Request settle(const Observed &observed);

private:
    Request keep(const Observed &observed);

    QSize m_fixedSize;
    QPoint m_place;
    // A size change that was no maximise, waiting to be undone.
    bool m_resized = false;
    bool m_wasMaximized = false;
    bool m_maximizedStateSeen = false;
    bool m_reframed = false;
    int m_reparents = 0;
    // Requests since the window was last as it stays.
    int m_requests = 0;
};

} // namespace platform
