// SPDX-License-Identifier: MIT
#include "FixedGeometry.h"

#include "WindowManagerQuirks.h"

namespace platform {

void FixedGeometry::resized(QSize clientSize)
{
    if (m_fixedSize.isValid() && clientSize != m_fixedSize)
        m_resized = true;
}

bool FixedGeometry::reparented()
{
    if (!wmquirks::reframedAnew(m_reparents++))
        return false;
    m_reframed = true;
    return true;
}

int FixedGeometry::quietMs() const
{
    return wmquirks::quietBeforeLookingMs(m_requests);
}

FixedGeometry::Request FixedGeometry::settle(const Observed &observed)
{
    Request request;
    if (wmquirks::mayAskAgain(m_requests))
        request = keep(observed);
    // Looked at again once the answer has had its time, and asked again until it holds.
    m_requests = request.isEmpty() ? 0 : m_requests + 1;
    return request;
}

FixedGeometry::Request FixedGeometry::keep(const Observed &observed)
{
    if (observed.state & Qt::WindowMinimized)
        return {};
    const bool maximizedState = observed.state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_maximizedStateSeen = m_maximizedStateSeen || maximizedState;
    if (maximizedState
        || wmquirks::maximizedBySize(observed.clientSize, observed.workArea,
                                     m_maximizedStateSeen)) {
        // The place before maximising is kept for the restore.
        m_wasMaximized = true;
        m_resized = false;
        return {};
    }
    if (!m_resized && !m_wasMaximized && !m_reframed && m_requests == 0) {
        // Moved at its own size: by the user, by the title bar. That is its place now.
        m_place = observed.frameTopLeft;
        return {};
    }
    m_resized = false;
    m_wasMaximized = false;
    m_reframed = false;
    // Size and place go in separate requests, so that the size alone never moves the window; the
    // place is asked for only where the size change or the restore took the window from it.
    Request request;
    if (observed.clientSize != m_fixedSize)
        request.clientSize = m_fixedSize;
    if (observed.frameTopLeft != m_place) {
        if (wmquirks::keepsPlaceAsItIs(request.clientSize.has_value(), m_requests))
            m_place = observed.frameTopLeft;
        else
            request.frameTopLeft = m_place;
    }
    return request;
}

} // namespace platform
