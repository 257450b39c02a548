// SPDX-License-Identifier: MIT
// The running program on a display of 120 pixels per inch, where "0" in the window font is 16
// pixels high: everything but the screen position scales by 16/13.
#include "platform/Fonts.h"
#include "tests/support/Processes.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "tests/support/XSession.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

class TestProgramAt120Dpi : public QObject
{
    Q_OBJECT

private slots:
    void scaledAsDesigned()
    {
        Program program;
        QVERIFY(program.start());
        QCOMPARE(program.outerTopLeft(), QPoint(425, 250));
        QCOMPARE(program.clientGeometry().size(), QSize(251, 231));
        const QColor navy(0, 0, 128);
        const QRect client = program.clientGeometry();
        QImage shot;
        QVERIFY(pollUntil([&] {
            shot = grabScreen().copy(client);
            return shot.pixelColor(120, 120) != navy;
        }));
        QCOMPARE(boundsOfNot(shot, QRect(0, 33, 251, 231 - 33), navy), QRect(9, 33, 232, 187));
        const QRect field = boundsOfNot(shot, QRect(0, 0, 251, 33), navy);
        QCOMPARE(field.topLeft(), QPoint(4, 7));
        QCOMPARE(field.width(), 243);
        // The field's height follows its 15-pixel font: eight borders and the line height.
        QCOMPARE(
            field.height(),
            8 + QFontMetrics(platform::fontOfHeight(platform::windowFontFamily(), -15)).height());
    }
};

XSESSION_TEST_MAIN(TestProgramAt120Dpi, 120)
#include "tst_program_120dpi.moc"
