// SPDX-License-Identifier: MIT
// On a screen too small for the window, which keeps its place and size partly off the screen
// (tst_program checks that), its tooltip box is moved to fit the screen.
#include "xsession/Processes.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

using namespace testsupport;

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    // The picture runs off the screen's right and bottom edges here, so a tooltip box near them is
    // moved left or up to fit, which can put it under the pointer. It must still show, for as long
    // as anywhere else.
    void tooltipNearTheScreenEdges_data()
    {
        QTest::addColumn<QPoint>("fromCorner"); // the pointer, from the screen's bottom-right
        QTest::addColumn<bool>("underThePointer"); // where the box lands once moved to fit
        QTest::newRow("bottom edge") << QPoint(-100, -4) << true;
        QTest::newRow("bottom-right corner") << QPoint(-4, -4) << true;
        QTest::newRow("right edge") << QPoint(-4, -40) << false;
    }
    void tooltipNearTheScreenEdges()
    {
        QFETCH(QPoint, fromCorner);
        QFETCH(bool, underThePointer);
        Program program;
        QVERIFY(program.start());
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint pointer = screen.bottomRight() + fromCorner;
        QVERIFY(program.clientGeometry().contains(pointer));
        moveTo(program, pointer - QPoint(5, 5));
        moveTo(program, pointer);
        QElapsedTimer rested;
        rested.start();
        QTRY_VERIFY_WITH_TIMEOUT(!hint(program).isEmpty(), 3000);
        QVERIFY2(rested.elapsed() >= 450, qPrintable(QString::number(rested.elapsed())));
        const QRect box = Program::windowGeometry(hint(program));
        QVERIFY2(screen.contains(box), "moved to fit the screen");
        QCOMPARE(box.contains(pointer), underThePointer);
        // It stays for its time, then hides itself. Seen from here it shows a little later than it
        // did, by as much as a loaded machine delays the look, so only being put away at once (as
        // under the pointer it would be) is told apart from its 2.5 s.
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY_WITH_TIMEOUT(hint(program).isEmpty(), 5000);
        QVERIFY2(shown.elapsed() > 1000, qPrintable(QString::number(shown.elapsed())));
    }

private:
    static void moveTo(const Program &program, const QPoint &point)
    {
        program.xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }

    // The shown tooltip window, if any.
    static QString hint(const Program &program)
    {
        return run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(program.pid()), QStringLiteral("--name"),
                    QStringLiteral("Click Down Arrow Calendar")})
            .trimmed();
    }
};

XSESSION_TEST_MAIN(TestSmallScreen, 96, QSize(560, 360))
#include "tst_smallscreen.moc"
