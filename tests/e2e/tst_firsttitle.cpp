// SPDX-License-Identifier: MIT
// The title from the moment a window manager manages the window: always fifteen spaces and the
// time, which the clock writes before the window is made; never empty, and never the toolkit's
// stand-in for an empty title, the application's name.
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
    void alwaysTheTime_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("silentSessionBus");
        QTest::newRow("normal start") << QStringList() << false;
        // Minimised without activation, before any tick.
        QTest::newRow("-iconic") << QStringList{QStringLiteral("-iconic")} << false;
        // The toolkit's accessibility bridge would wait on it while the window is built.
        QTest::newRow("a session bus that accepts and never answers") << QStringList() << true;
    }
    void alwaysTheTime()
    {
        QFETCH(QStringList, arguments);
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
        const QRegularExpression time(timed);
        for (const QString &value : values)
            QVERIFY2(time.match(value).hasMatch(), qPrintable(seen));
    }
};

XSESSION_TEST_MAIN(TestFirstTitle, 96)
#include "tst_firsttitle.moc"
