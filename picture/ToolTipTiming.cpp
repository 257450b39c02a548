// SPDX-License-Identifier: MIT
#include "ToolTipTiming.h"

namespace picture {

void ToolTipTiming::pointerMovedOverPicture(qint64 now)
{
    // Before the first show, moves at 0 and 300 put the deadline at 800; later on the second move
    // leaves it at 500.
    if (m_state == State::Idle || (m_state == State::Waiting && !m_shownBefore)) {
        m_state = State::Waiting;
        m_deadline = now + waitMs;
    }
}

ToolTipTiming::Action ToolTipTiming::dismiss()
{
    const bool wasShowing = m_state == State::Showing;
    m_state = State::Idle;
    return wasShowing ? Action::Hide : Action::None;
}

ToolTipTiming::Action ToolTipTiming::deadlineReached(qint64 now, bool pointerOverPicture,
                                                     bool programActive)
{
    // A call that comes early changes nothing, and nextDeadline() still gives the same time.
    if (now < m_deadline)
        return Action::None;
    switch (m_state) {
    case State::Waiting:
        if (!pointerOverPicture || !programActive) {
            // Back in Idle there is no deadline left, so the next movement starts a full wait.
            m_state = State::Idle;
            return Action::None;
        }
        m_state = State::Showing;
        m_shownBefore = true;
        m_deadline = now + showMs;
        return Action::Show;
    case State::Showing:
        // Not Idle, where the next movement would start a new wait; dismiss() is the way out of
        // this state.
        m_state = State::HiddenItself;
        return Action::Hide;
    case State::Idle:
    case State::HiddenItself:
        break;
    }
    return Action::None;
}

std::optional<qint64> ToolTipTiming::nextDeadline() const
{
    if (m_state == State::Waiting || m_state == State::Showing)
        return m_deadline;
    return std::nullopt;
}

} // namespace picture
