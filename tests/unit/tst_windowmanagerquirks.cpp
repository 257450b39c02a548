// SPDX-License-Identifier: MIT
// What the form asks a window manager for, from what it has seen, without a window manager: the
// fixed size kept, the user's place kept, and each window manager's way named in the quirks file.
#include "platform/FixedGeometry.h"
#include "platform/WindowManagerQuirks.h"

#include <QTest>

#include <optional>

using platform::FixedGeometry;
using namespace platform::wmquirks;

namespace {

// Each row of the first test is a small script of events, replayed in order on one FixedGeometry,
// whose answers are compared step by step and whose remembered place is compared at the end. The
// other two tests cover how often a refused request is repeated and what to do about a window that
// should start maximised. All of it runs on plain values: these constants are the size and place
// to be kept and the area that a window's size is judged against.
constexpr QSize fixedSize(204, 188);
constexpr QPoint designPlace(425, 250);
constexpr QSize workArea(1280, 1024);

// One thing the form sees, and what it asks for then.
struct Step
{
    // The kind decides which fields count: Resized uses the size alone, Reparented only whether
    // askedSize is set, and Settle all of them.
    enum Kind { Resized, Reparented, Settle } kind;
    QSize size = fixedSize;
    QPoint place = designPlace;
    Qt::WindowStates state = Qt::WindowNoState;
    // What settle() asks for; for a reparenting, a size asked for means a reframe.
    std::optional<QSize> askedSize = {};
    // Left empty, it means that the request must carry no place, not that the place goes
    // unchecked.
    std::optional<QPoint> askedPlace = {};
};

Step resized(QSize size)
{
    return {Step::Resized, size};
}
Step reparented(bool reframed)
{
    // The size here is only a marker that reparented() must return true; its value is never
    // compared.
    return {Step::Reparented, fixedSize, designPlace, Qt::WindowNoState,
            reframed ? std::optional<QSize>(fixedSize) : std::nullopt};
}
// In the rows below, {} for either of the last two arguments is an empty optional, so "{}, {}"
// expects a request for nothing.
Step settle(QSize size, QPoint place, Qt::WindowStates state, std::optional<QSize> askedSize,
            std::optional<QPoint> askedPlace)
{
    return {Step::Settle, size, place, state, askedSize, askedPlace};
}

} // namespace

// These stand at global scope because the macro specialises a Qt template, which cannot be done
// from inside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(platform::wmquirks::MaximizedStart)

class TestWindowManagerQuirks : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndPlaceKept_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QPoint>("placeAfter");
        const auto none = Qt::WindowNoState;
        const QSize large(1260, 950); // a maximised window inside its frame and a panel
        QTest::newRow("moved by the user at its size is its new place")
            << QList<Step>{settle(fixedSize, {40, 30}, none, {}, {})} << QPoint(40, 30);
        // Only the size is asked back, because the window still stands at designPlace. In the next
        // row the corner moved to (300, 200) as well, so both are asked for.
        QTest::newRow("resized is undone, with no place in the request") << QList<Step>{
            resized({300, 250}), settle({300, 250}, designPlace, none, fixedSize, {}),
            settle(fixedSize, designPlace, none, {}, {})} << designPlace;
        QTest::newRow("resized from the top-left corner goes back to its place") << QList<Step>{
            resized({300, 250}), settle({300, 250}, {300, 200}, none, fixedSize, designPlace),
            settle(fixedSize, designPlace, none, {}, {})} << designPlace;
        // While maximised, (0, 0) must not replace the remembered place. Back at 204 x 188 but
        // still at (0, 0), the window is therefore sent to (425, 250), whereas the first row
        // accepts a move made at the fixed size.
        QTest::newRow("maximised keeps the place before for the restore")
            << QList<Step>{resized(large), settle(large, {0, 0}, Qt::WindowMaximized, {}, {}),
                           resized(fixedSize), settle(fixedSize, {0, 0}, none, {}, designPlace),
                           settle(fixedSize, designPlace, none, {}, {})}
            << designPlace;
        QTest::newRow("minimised asks for nothing")
            << QList<Step>{resized({300, 250}),
                           settle({300, 250}, {0, 0}, Qt::WindowMinimized, {}, {})}
            << designPlace;
        // weston
        QTest::newRow("maximised by size where the state is never told")
            << QList<Step>{resized(large), settle(large, {0, 0}, none, {}, {}), resized(fixedSize),
                           settle(fixedSize, {0, 0}, none, {}, designPlace)}
            << designPlace;
        // The same 1260 x 950 without a state counted as maximised in the row above. Here a
        // maximised state has been reported once, so its absence is believed and both size and
        // place are asked back.
        QTest::newRow("as large, once a maximised state was told, is a resize")
            << QList<Step>{resized(large), settle(large, {0, 0}, Qt::WindowMaximized, {}, {}),
                           settle(large, {0, 0}, none, fixedSize, designPlace)}
            << designPlace;
        // The window keeps landing 8 pixels right of and below the place asked for: 425 + 8 = 433,
        // 250 + 8 = 258. The first three settles ask for designPlace; the fourth gives in and
        // adopts the actual place, so the asking ends.
        QTest::newRow("the place beside an unannounced frame is taken after three asks")
            << QList<Step>{resized({300, 250}),
                           settle({300, 250}, {300, 200}, none, fixedSize, designPlace),
                           settle(fixedSize, {433, 258}, none, {}, designPlace),
                           settle(fixedSize, {433, 258}, none, {}, designPlace),
                           settle(fixedSize, {433, 258}, none, {}, {})}
            << QPoint(433, 258);
        // a window manager that takes over, or goes
        QTest::newRow("a first parent is only the frame")
            << QList<Step>{reparented(false), settle(fixedSize, {40, 30}, none, {}, {})}
            << QPoint(40, 30);
        QTest::newRow("framed anew, the place that follows is asked back") << QList<Step>{
            reparented(false), reparented(true), settle(fixedSize, {0, 0}, none, {}, designPlace),
            settle(fixedSize, designPlace, none, {}, {})} << designPlace;
    }
    void sizeAndPlaceKept()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QPoint, placeAfter);
        // One object lives through all steps of a row, since its answers depend on what it was
        // told earlier. Calls must keep the row's order.
        FixedGeometry geometry;
        geometry.setFixedSize(fixedSize);
        geometry.setPlace(designPlace);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps.at(i);
            const QByteArray at = "step " + QByteArray::number(i);
            switch (step.kind) {
            case Step::Resized:
                geometry.resized(step.size);
                break;
            case Step::Reparented:
                // The same call gives false for the first parent and true for a later one, so it
                // must be made exactly once per step.
                QVERIFY2(geometry.reparented() == step.askedSize.has_value(), at);
                break;
            case Step::Settle: {
                // An empty optional equals only another empty one, so a request for something
                // unexpected fails just as a missing request does.
                const FixedGeometry::Request request
                    = geometry.settle({step.size, step.place, step.state, workArea});
                QVERIFY2(request.clientSize == step.askedSize, at);
                QVERIFY2(request.frameTopLeft == step.askedPlace, at);
                break;
            }
            }
        }
        QCOMPARE(geometry.place(), placeAfter);
    }

    // Every window manager: asked again after waits that grow to a second, and not for ever.
    void askedAgainWithBackOff()
    {
        FixedGeometry geometry;
        geometry.setFixedSize(fixedSize);
        geometry.setPlace(designPlace);
        geometry.resized({300, 250});
        const FixedGeometry::Observed resizedStill{{300, 250}, designPlace, {}, workArea};
        QList<int> waits;
        int requests = 0;
        // The window never takes the size, so each settle() asks again until it gives up. On
        // leaving, requests counts the calls that asked for something; the bound of 1000 only
        // stops a loop that would not end.
        for (; requests < 1000; ++requests) {
            waits.append(geometry.quietMs());
            if (geometry.settle(resizedStill).isEmpty())
                break;
        }
        // The wait doubles from 150 and is capped: after 600 comes 1000, not 1200.
        QCOMPARE(waits.mid(0, 5), (QList<int>{150, 300, 600, 1000, 1000}));
        // mayAskAgain() takes the number of requests already made, so the limit must be exactly
        // where settle() stopped.
        QVERIFY(mayAskAgain(requests - 1));
        QVERIFY(!mayAskAgain(requests));
        // Given up, the next change starts again from the first wait.
        QCOMPARE(geometry.quietMs(), 150);
        QVERIFY(requests > 10 && requests < 100);
    }

    // mutter 48
    void maximizedStartAskedAgainOnceFramed_data()
    {
        QTest::addColumn<int>("looks");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("maximizedState");
        QTest::addColumn<bool>("grown");
        QTest::addColumn<MaximizedStart>("step");
        // Unframed, the count of looks decides: at 0 it looks again, at 99 it stops, so a window
        // that never gets a frame is not polled for ever.
        QTest::newRow("not framed yet")
            << 0 << false << false << false << MaximizedStart::LookAgain;
        QTest::newRow("never framed") << 99 << false << false << false << MaximizedStart::Done;
        QTest::newRow("framed at its own size")
            << 3 << true << false << false << MaximizedStart::AskToMaximize;
        // This row and the next differ only in grown, which decides between asking and being done.
        // The state alone is no proof that the window was maximised.
        QTest::newRow("framed, the state written before mapping only")
            << 3 << true << true << false << MaximizedStart::AskToMaximize;
        QTest::newRow("framed and maximised") << 3 << true << true << true << MaximizedStart::Done;
    }
    void maximizedStartAskedAgainOnceFramed()
    {
        QFETCH(int, looks);
        QFETCH(bool, framed);
        QFETCH(bool, maximizedState);
        QFETCH(bool, grown);
        QFETCH(MaximizedStart, step);
        QCOMPARE(maximizedStart(looks, framed, maximizedState, grown), step);
    }
};

QTEST_GUILESS_MAIN(TestWindowManagerQuirks)
#include "tst_windowmanagerquirks.moc"
