// SPDX-License-Identifier: MIT
#include "picture/ToolTipPlacement.h"
#include "picture/ToolTipTiming.h"

#include <QTest>

using namespace picture;

namespace {

// Plays a script of events on the timing with a simulated clock and says when it showed and hid.
// Events, each "name@ms": move (over the picture), leave, key, button, away (the pointer is no
// longer over the picture, without an event), inactive and active (the program's state), end.
QString play(const QString &script)
{
    ToolTipTiming timing;
    bool over = false;
    bool active = true;
    QStringList log;
    // Fires the deadlines up to the given time in order, asking for the next after each one,
    // because showing sets the deadline for hiding. It ends only if deadlineReached clears or
    // moves the deadline it was given.
    const auto runUntil = [&](qint64 until) {
        while (const std::optional<qint64> deadline = timing.nextDeadline()) {
            // A deadline exactly at the limit still fires, so a script ending with end@5000 can
            // log hide@5000.
            if (*deadline > until)
                break;
            switch (timing.deadlineReached(*deadline, over, active)) {
            case ToolTipTiming::Action::Show:
                log << QStringLiteral("show@%1").arg(*deadline);
                break;
            case ToolTipTiming::Action::Hide:
                log << QStringLiteral("hide@%1").arg(*deadline);
                break;
            case ToolTipTiming::Action::None:
                break;
            }
        }
    };
    for (const QString &event : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = event.section(u'@', 0, 0);
        const qint64 at = event.section(u'@', 1).toLongLong();
        // Deadlines come before the event itself, so they see over and active as they were until
        // then; at the same millisecond the deadline wins.
        runUntil(at);
        if (name == u"move") {
            over = true;
            timing.pointerMovedOverPicture(at);
        } else if (name == u"away") {
            // Only the flag changes and the timing is not told; it learns of it when the next
            // deadline is reached.
            over = false;
        } else if (name == u"inactive" || name == u"active") {
            active = name == u"active";
        } else if (name != u"end") {
            if (name == u"leave")
                over = false;
            // Leave, key and button all end here. A hide is logged only when something was
            // showing, so a key during the wait logs nothing.
            if (timing.dismiss() == ToolTipTiming::Action::Hide)
                log << QStringLiteral("hide@%1").arg(at);
        }
    }
    return log.join(u' ');
}

} // namespace

class TestToolTip : public QObject
{
    Q_OBJECT

private slots:
    // The expected times follow from two waits: 500 ms from the move to showing, then 2500 ms to
    // hiding. A move at 0 thus gives show@500 and hide@3000.
    void timing_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rest, show, hide by itself") << "move@0 end@5000"
                                                    << "show@500 hide@3000";
        // The wait runs from the last move: 600 + 500 = 1100, then 1100 + 2500 = 3600.
        QTest::newRow("movement restarts the first wait") << "move@0 move@300 move@600 end@5000"
                                                          << "show@1100 hide@3600";
        QTest::newRow("left before the wait ends") << "move@0 leave@200 end@5000"
                                                   << "";
        QTest::newRow("away when the wait ends, nothing until the next move")
            << "move@0 away@100 end@2000 move@2000 end@5000"
            << "show@2500 hide@5000";
        QTest::newRow("not active when the wait ends") << "move@0 inactive@100 end@1000"
                                                       << "";
        // The moves at 2300 and 2400 come after a first showing, so the wait still counts from
        // 2000 and ends at 2500, not at 2900.
        QTest::newRow("after the first showing, movement does not restart the wait")
            << "move@0 leave@1000 move@2000 move@2300 move@2400 end@6000"
            << "show@500 hide@1000 show@2500 hide@5000";
        QTest::newRow("movement while shown changes nothing")
            << "move@0 move@600 move@1000 end@5000"
            << "show@500 hide@3000";
        QTest::newRow("hidden by itself, movement does not bring it back")
            << "move@0 move@3100 move@4000 end@9000"
            << "show@500 hide@3000";
        // The leave at 4000 logs no hide, since the tip was already gone at 3000, but it lets the
        // move at 5000 start a wait again.
        QTest::newRow("after leaving, a new wait")
            << "move@0 move@3100 leave@4000 move@5000 end@9000"
            << "show@500 hide@3000 show@5500 hide@8000";
        QTest::newRow("a key dismisses at once") << "move@0 key@800 end@5000"
                                                 << "show@500 hide@800";
        // The key finds nothing to hide, yet it resets the timing: unlike the row where only
        // movement follows, the move at 3600 shows the tip again at 4100.
        QTest::newRow("a key after it hid itself, then a move")
            << "move@0 key@3500 move@3600 end@9000"
            << "show@500 hide@3000 show@4100 hide@6600";
        QTest::newRow("a button dismisses; clicking does nothing else")
            << "move@0 button@1000 move@1100 end@9000"
            << "show@500 hide@1000 show@1600 hide@4100";
        QTest::newRow("a key during the wait cancels it") << "move@0 key@300 end@5000"
                                                          << "";
    }
    void timing()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(play(script), expected);
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("hotSpot");
        QTest::addColumn<int>("shapeBottom");
        QTest::addColumn<QPoint>("expected");
        // The tip's top left corner goes at the hot spot's x and shapeBottom below its y: 365 + 19
        // = 384.
        QTest::newRow("under the pointer") << QPoint(525, 365) << 19 << QPoint(525, 384);
        QTest::newRow("moved left to fit") << QPoint(1250, 365) << 19 << QPoint(1280 - 170, 384);
        // 1015 + 19 = 1034 would put the bottom of the 20-pixel tip at 1054, past the 1024 of the
        // screen, so it moves up to 1004.
        QTest::newRow("moved up to fit") << QPoint(525, 1015) << 19 << QPoint(525, 1024 - 20);
        // Both directions are limited independently: x from 1279 to 1280 - 170 = 1110, y from 1044
        // to 1004.
        QTest::newRow("corner") << QPoint(1279, 1023) << 21 << QPoint(1110, 1004);
    }
    void placement()
    {
        QFETCH(QPoint, hotSpot);
        QFETCH(int, shapeBottom);
        QFETCH(QPoint, expected);
        QCOMPARE(toolTipPosition(hotSpot, shapeBottom, QSize(170, 20), QRect(0, 0, 1280, 1024)),
                 expected);
    }
};

// Only simulated times and plain geometry are used, so no display is needed.
QTEST_GUILESS_MAIN(TestToolTip)
#include "tst_tooltip.moc"
