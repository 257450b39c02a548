// SPDX-License-Identifier: MIT
// The title from the moment a window manager manages the window: empty until the clock first writes
// it, then always fifteen spaces and the time; never the toolkit's stand-in for an empty title,
// which the toolkit writes when it makes the window and the program empties before mapping it.
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "tests/support/PropertyWatcher.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace testsupport;

class TestFirstTitle : public QObject
{
    Q_OBJECT

private slots:
    void emptyThenTheTime_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Whether the empty title lasts long enough to be read for certain: in a normal start the
        // first activation writes the time a few milliseconds after the window is made.
        QTest::addColumn<bool>("emptyForLong");
        QTest::addColumn<bool>("silentSessionBus");
        QTest::newRow("normal start") << QStringList() << false << false;
        // Minimised without activation, the first title is the first tick's, half a second on.
        QTest::newRow("-iconic") << QStringList{QStringLiteral("-iconic")} << true << false;
        // The toolkit's accessibility bridge would wait on it while the window is built.
        QTest::newRow("a session bus that accepts and never answers")
            << QStringList() << false << true;
    }
    void emptyThenTheTime()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, emptyForLong);
        QFETCH(bool, silentSessionBus);
        PropertyWatcher watcher("_NET_WM_NAME");
        QVERIFY(watcher.isWatching());
        SilentSocket silent;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (silentSessionBus) {
            QVERIFY(!silent.address().isEmpty());
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), silent.address());
        }
        Program program(arguments, environment);
        QVERIFY(program.start());
        static const QString timed = QStringLiteral("^ {15}\\S.*$");
        QVERIFY(program.titleMatches(timed, 3000));
        // Two more ticks.
        const auto titlesWritten = [&] {
            const QStringList values = watcher.valuesOnceManaged(program.window());
            return std::count_if(values.begin(), values.end(),
                                 [](const QString &value) { return !value.isEmpty(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(titlesWritten() >= 3, 5000);

        const QStringList values = watcher.valuesOnceManaged(program.window());
        const QString seen
            = QStringLiteral("\"") + values.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
        QVERIFY2(!values.isEmpty(), qPrintable(seen));
        if (emptyForLong)
            QVERIFY2(values.first().isEmpty(), qPrintable(seen));
        const QRegularExpression time(timed);
        bool timeShown = false;
        for (const QString &value : values) {
            if (timeShown || !value.isEmpty()) {
                timeShown = true;
                QVERIFY2(time.match(value).hasMatch(), qPrintable(seen));
            }
        }
        QVERIFY2(timeShown, qPrintable(seen));
    }
};

XSESSION_TEST_MAIN(TestFirstTitle, 96)
#include "tst_firsttitle.moc"
