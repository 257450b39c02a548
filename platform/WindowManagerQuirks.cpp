// SPDX-License-Identifier: MIT
#include "WindowManagerQuirks.h"

#include <algorithm>

namespace platform::wmquirks {

namespace {

// Stateless decisions on when to look at a window again, repeat a request or give up; the caller
// keeps the counts and passes them in.
constexpr int askAgainAfterMs = 300;
constexpr int askAgainAtMostAfterMs = 1000;
constexpr int mostRequests = 60;
// How much of the work area a maximised window's frame and a desktop's panel may take.
constexpr QSize maximizedFrameAllowance(40, 100);
constexpr int mostPlaceRequests = 3;
constexpr int mostFramedLooks = 100;

} // namespace

int quietBeforeLookingMs(int requestsMade)
{
    if (requestsMade == 0)
        return firstLookMs;
    // Requests 1, 2 and 3 give waits of 300, 600 and 1000 ms, the last cut from 1200. Capping the
    // shift at 8 keeps a large count from overflowing the int before the outer limit applies.
    return std::min(askAgainAfterMs << std::min(requestsMade - 1, 8), askAgainAtMostAfterMs);
}

bool mayAskAgain(int requestsMade)
{
    return requestsMade < mostRequests;
}

bool maximizedBySize(QSize clientSize, QSize workArea, bool maximizedStateEverSeen)
{
    // A 1920x1080 work area makes 1880x980 the smallest size taken as maximised.
    const QSize largest = workArea - maximizedFrameAllowance;
    return !maximizedStateEverSeen && clientSize.width() >= largest.width()
        && clientSize.height() >= largest.height();
}

bool keepsPlaceAsItIs(bool sizeAskedToo, int requestsMade)
{
    return !sizeAskedToo && requestsMade >= mostPlaceRequests;
}

MaximizedStart maximizedStart(int looks, bool framed, bool maximizedState, bool grown)
{
    // looks counts the earlier looks, so an unframed window is given up at looks == 99, the
    // hundredth.
    if (!framed)
        return looks + 1 >= mostFramedLooks ? MaximizedStart::Done : MaximizedStart::LookAgain;
    return maximizedState && grown ? MaximizedStart::Done : MaximizedStart::AskToMaximize;
}

bool reframedAnew(int reparentsBefore)
{
    return reparentsBefore > 0;
}

} // namespace platform::wmquirks
