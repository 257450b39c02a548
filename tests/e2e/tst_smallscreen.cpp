// SPDX-License-Identifier: MIT
// On a screen too small for it, the window keeps its place and size, partly off the screen.
#include "tests/support/Program.h"
#include "tests/support/XSession.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void notMovedToFit()
    {
        Program program;
        QVERIFY(program.start());
        QCOMPARE(program.outerTopLeft(), QPoint(425, 250));
        QCOMPARE(program.clientGeometry().size(), QSize(204, 188));
    }
};

XSESSION_TEST_MAIN(TestSmallScreen, 96, QSize(560, 360))
#include "tst_smallscreen.moc"
