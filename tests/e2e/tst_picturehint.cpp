// SPDX-License-Identifier: MIT
// The picture's tooltip on the running program: when it comes, where, and when it goes.
#include "xsession/Processes.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

using namespace testsupport;

namespace {

const QString hintText = QStringLiteral("Click Down Arrow Calendar");
// The hint comes once the pointer has rested 500 ms; with a margin for it to be mapped.
constexpr int hintComesMs = 700;

} // namespace

class TestPictureHint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.start());
        m_client = m_program.clientGeometry();
        m_program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_program.window()});
    }

    void restingOnThePictureShowsTheHintThenItGoes()
    {
        const QPoint pointer = m_client.topLeft() + QPoint(100, 100);
        moveTo(pointer - QPoint(10, 10));
        moveTo(pointer);
        QElapsedTimer rested;
        rested.start();
        QTRY_VERIFY_WITH_TIMEOUT(!hint().isEmpty(), 3000);
        const qint64 shownAfter = rested.elapsed();
        QVERIFY2(shownAfter >= 450, qPrintable(QString::number(shownAfter)));

        const QRect box = Program::windowGeometry(hint());
        QCOMPARE(box.left(), pointer.x());
        QVERIFY2(box.top() > pointer.y() && box.top() <= pointer.y() + 48,
                 "below the pointer's shape");
        // In the toolkit's tooltip colours: mostly the tooltip background, with text on it.
        const QImage shot = grabScreen().copy(box);
        const QRgb base = QToolTip::palette().color(QPalette::ToolTipBase).rgb();
        int basePixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                basePixels += shot.pixel(x, y) == base;
        QVERIFY(basePixels > shot.width() * shot.height() / 2);
        QVERIFY(basePixels < shot.width() * shot.height());
        QElapsedTimer shown;
        shown.start();

        // Movement within the picture does not move it, by the next tick.
        moveTo(pointer + QPoint(20, 5));
        QVERIFY(m_program.titleTicked(1));
        QCOMPARE(Program::windowGeometry(hint()).topLeft(), box.topLeft());

        QTRY_VERIFY_WITH_TIMEOUT(hint().isEmpty(), 5000);
        QVERIFY2(shown.elapsed() > 1800, qPrintable(QString::number(shown.elapsed())));

        // Moving within the picture does not bring it back, by the first tick after the hint
        // would have come ...
        moveTo(pointer + QPoint(30, 10));
        QVERIFY(m_program.titleTicked(1, hintComesMs));
        QVERIFY(hint().isEmpty());
        // ... a click does, after a movement and the wait.
        m_program.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        moveTo(pointer + QPoint(31, 11));
        QTRY_VERIFY_WITH_TIMEOUT(!hint().isEmpty(), 3000);
        moveTo(m_client.topLeft() + QPoint(2, 100)); // onto the navy background
        QTRY_VERIFY_WITH_TIMEOUT(hint().isEmpty(), 1000);
    }

    // A key, a press of a button or a turn of the wheel takes the shown hint away at once, well
    // before it would go by itself.
    void inputTakesTheHintAway_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::newRow("a key") << QStringList{QStringLiteral("key"), QStringLiteral("shift")};
        QTest::newRow("a button") << QStringList{QStringLiteral("click"), QStringLiteral("1")};
        QTest::newRow("the wheel") << QStringList{QStringLiteral("click"), QStringLiteral("5")};
    }
    void inputTakesTheHintAway()
    {
        QFETCH(QStringList, input);
        const QPoint pointer = m_client.topLeft() + QPoint(120, 90);
        moveTo(pointer);
        moveTo(pointer + QPoint(1, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!hint().isEmpty(), 3000);
        m_program.xdotool(input);
        QTRY_VERIFY_WITH_TIMEOUT(hint().isEmpty(), 1000);
        // Off the picture, for the next row; seen by the program before the pointer comes back,
        // as the toolkit would merge the two moves into one within the picture.
        moveTo(m_client.topLeft() + QPoint(2, 100));
        QVERIFY(m_program.titleTicked(1));
    }

    void noHintOverTheDateFieldOrTheBackground_data()
    {
        QTest::addColumn<QPoint>("where");
        QTest::newRow("date field") << QPoint(60, 15);
        QTest::newRow("background") << QPoint(3, 120);
    }
    void noHintOverTheDateFieldOrTheBackground()
    {
        QFETCH(QPoint, where);
        moveTo(m_client.topLeft() + where);
        moveTo(m_client.topLeft() + where + QPoint(1, 1));
        QVERIFY(m_program.titleTicked(1, hintComesMs));
        QVERIFY(hint().isEmpty());
    }

private:
    void moveTo(const QPoint &point)
    {
        m_program.xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }

    // The shown tooltip window, if any.
    QString hint() const
    {
        return run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(m_program.pid()), QStringLiteral("--name"), hintText})
            .trimmed();
    }

    Program m_program;
    QRect m_client;
};

XSESSION_TEST_MAIN(TestPictureHint, 96)
#include "tst_picturehint.moc"
