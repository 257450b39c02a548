// SPDX-License-Identifier: MIT
// An absurd display density is a bad setting: the window is scaled for the highest density at
// which it fits on the screen, and the program neither crashes nor takes gigabytes for it.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

class TestDensities : public QObject
{
    Q_OBJECT

private slots:
    void absurdDensityCapped_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("Xft.dpi 10000") << "10000";
        QTest::newRow("Xft.dpi 100000") << "100000";
        // Where the font engine gives up on the window font's size, and beyond.
        QTest::newRow("Xft.dpi 160000") << "160000";
        QTest::newRow("Xft.dpi 400000") << "400000";
        QTest::newRow("Xft.dpi 600000") << "600000";
    }
    void absurdDensityCapped()
    {
        QFETCH(QString, resource);
        XSession::setDpi(resource.toInt());
        Program program;
        const bool started = program.start();
        XSession::setDpi(96);
        QVERIFY2(started, qPrintable(program.standardError()));
        const QRect client = program.clientGeometry();
        // Far larger than at 96 dpi, and within the 1280 x 1024 screen.
        QVERIFY2(client.width() > 600 && client.width() <= 1280 && client.height() <= 1024,
                 qPrintable(QStringLiteral("%1 x %2").arg(client.width()).arg(client.height())));
        const QString before = program.title();
        QTRY_VERIFY_WITH_TIMEOUT(program.title() != before, 2500);
    }
};

XSESSION_TEST_MAIN(TestDensities, 96)
#include "tst_densities.moc"
