// SPDX-License-Identifier: MIT
// The session manager's end of a session, against a real XSMP session manager: the program
// registers, lets a shut-down go ahead without asking to interact, ends when told to die, and
// goes on when a shut-down is cancelled or the session manager goes away.
#include "tests/support/Program.h"
#include "tests/support/SessionManager.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

namespace {

bool ticks(const Program &program)
{
    const QString before = program.title();
    return QTest::qWaitFor([&] { return program.title() != before; }, 2500);
}

} // namespace

class TestSessionManager : public QObject
{
    Q_OBJECT

private slots:
    void sessionEvents_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("ends");
        for (const char *open : {"window", "calendar"}) {
            QTest::addRow("%s: shut-down, then die", open) << open << "die" << true;
            QTest::addRow("%s: shut-down cancelled", open) << open << "cancel" << false;
            QTest::addRow("%s: session manager goes away", open) << open << "vanish" << false;
        }
    }
    void sessionEvents()
    {
        QFETCH(QString, open);
        QFETCH(QString, event);
        QFETCH(bool, ends);
        SessionManager manager;
        QVERIFY(!manager.address().isEmpty());
        Program program({},
                        environmentWith({{QStringLiteral("SESSION_MANAGER"), manager.address()}}));
        QVERIFY(program.start());
        // Registered, and the first save a new client is asked for is done.
        QTRY_VERIFY_WITH_TIMEOUT(manager.clientRegistered(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(manager.saveYourselfDoneCount() == 1, 5000);

        if (open == u"calendar") {
            program.xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
            program.xdotool({QStringLiteral("key"), QStringLiteral("F4")});
            QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("xdotool"), QStringLiteral("search"),
                                          QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                          QString::number(program.pid())})
                                             .split(u'\n', Qt::SkipEmptyParts)
                                             .size()
                                         > 1,
                                     5000);
        }

        if (event == u"vanish") {
            manager.vanish();
        } else {
            // A shut-down: the program may save and may ask to interact; it saves at once.
            manager.saveYourselfForShutdown();
            QTRY_VERIFY_WITH_TIMEOUT(manager.saveYourselfDoneCount() == 2, 5000);
            QVERIFY(manager.lastSaveSucceeded());
            QCOMPARE(manager.interactRequestCount(), 0);
            if (event == u"die")
                manager.die();
            else
                manager.shutdownCancelled();
        }

        if (ends) {
            QCOMPARE(program.waitForExit(1000), 0);
        } else {
            // Two ticks, a second or more, with the message long read: it goes on.
            QVERIFY2(ticks(program),
                     qPrintable(QStringLiteral("ended with %1: %2")
                                    .arg(program.waitForExit(0))
                                    .arg(program.standardError())));
            QVERIFY(ticks(program));
            // And it is idle again: a lost connection left readable would be read for ever.
            const double before = program.cpuSeconds();
            QVERIFY(program.titleTicked(2));
            const double used = program.cpuSeconds() - before;
            QVERIFY2(before >= 0 && used < 0.2, qPrintable(QString::number(used)));
        }
    }
};

XSESSION_TEST_MAIN(TestSessionManager, 96)
#include "tst_sessionmanager.moc"
