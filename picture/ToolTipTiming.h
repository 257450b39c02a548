// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <optional>

namespace picture {

// When the picture's tooltip shows and hides, as a pure state machine on an injected clock
// (milliseconds). The tooltip waits 500 ms before it shows; until it has shown once, every movement
// over the picture restarts the wait, afterwards the first movement after a dismissal starts it.
// It shows only if the pointer is still over the picture and the program is active, and hides
// itself 2,500 ms later; movement within the picture then does not bring it back until something
// dismisses it (leaving the picture, a key, a button, the wheel, activation or deactivation).
class ToolTipTiming
{
public:
    static constexpr qint64 waitMs = 500;
    static constexpr qint64 showMs = 2500;

    enum class Action { None, Show, Hide };

    void pointerMovedOverPicture(qint64 now);
    // Returns Hide when the tooltip was showing.
    Action dismiss();
    // Call at nextDeadline(): whether to show or hide now.
    Action deadlineReached(qint64 now, bool pointerOverPicture, bool programActive);

    std::optional<qint64> nextDeadline() const;

private:
    enum class State { Idle, Waiting, Showing, HiddenItself };

    State m_state = State::Idle;
    bool m_shownBefore = false;
    qint64 m_deadline = 0;
};

} // namespace picture
