// SPDX-License-Identifier: MIT
// Writing the title: only when it changes, and without allocating when it does not.
#include "clock/TitleClock.h"
#include "tests/support/AllocationCounter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace titleclock;

class TestTitleClock : public QObject
{
    Q_OBJECT

private slots:
    void writesOnlyWhenTheTitleChanges()
    {
        QWidget window;
        TitleClock clock;
        const TimeFormatSettings settings = TimeFormatSettings::fallback();
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 3, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:03 pm"));
        // Half a second later the same second: nothing to write.
        QVERIFY(!clock.refresh(window, settings, QTime(21, 5, 3, 600)));
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 4, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:04 pm"));
    }

    void refreshThatChangesNothingAllocatesNothing()
    {
        // The counter sees allocations at all.
        testsupport::allocations::start();
        const QString probe(100, u'x');
        QVERIFY(testsupport::allocations::stop() > 0);

        QWidget window;
        TitleClock clock;
        TimeFormatSettings settings = TimeFormatSettings::fallback();
        settings.amDesignator = QStringLiteral("vormittags, sehr lang");
        QVERIFY(clock.refresh(window, settings, QTime(9, 5, 3)));
        // The tick right after a change too: the buffer must not be shared with the title.
        testsupport::allocations::start();
        const bool changed = clock.refresh(window, settings, QTime(9, 5, 3, 500));
        const long allocated = testsupport::allocations::stop();
        QVERIFY(!changed);
        QCOMPARE(allocated, 0);
    }
};

QTEST_MAIN(TestTitleClock)
#include "tst_titleclock.moc"
