// SPDX-License-Identifier: MIT
// The title from the moment the window exists: empty until the clock first writes it, then always
// fifteen spaces and the time; never the toolkit's stand-in for an empty title.
#include "tests/support/Program.h"
#include "tests/support/PropertyWatcher.h"
#include "tests/support/XSession.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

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
        QTest::newRow("normal start") << QStringList() << false;
        // Minimised without activation, the first title is the first tick's, half a second on.
        QTest::newRow("-iconic") << QStringList{QStringLiteral("-iconic")} << true;
    }
    void emptyThenTheTime()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, emptyForLong);
        PropertyWatcher watcher("_NET_WM_NAME");
        QVERIFY(watcher.isWatching());
        Program program(arguments);
        QVERIFY(program.start());
        static const QString timed = QStringLiteral("^ {15}\\S.*$");
        QVERIFY(program.titleMatches(timed, 3000));
        // Two more ticks, as the watcher saw them.
        const qsizetype shown = watcher.values(program.window()).size();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.values(program.window()).size() >= shown + 2, 3500);

        const QStringList values = watcher.values(program.window());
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
