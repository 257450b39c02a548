// SPDX-License-Identifier: MIT
// The date field and its calendar in the real program, driven with real keys and read from the
// screen.
#include "tests/support/FileOperations.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "tests/support/UserLocaleFile.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace testsupport;

namespace {

QRect fieldOf(const Program &program)
{
    const QRect client = program.clientGeometry();
    return QRect(client.left() + 3, client.top() + 6, 198, 21);
}

// The pixels that changed between the two pictures.
QRect changedBetween(const QImage &before, const QImage &after)
{
    int left = before.width(), top = before.height(), right = -1, bottom = -1;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Activates the window and opens the calendar with F4: the calendar's place on the screen, or an
// empty rectangle when none opened.
QRect openCalendar(const Program &program)
{
    program.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
    const QRect field = fieldOf(program);
    // The calendar opens just below the field, whose own look follows the scheme.
    const QRect below(field.left() - 100, field.bottom() + 1, 500, 400);
    // The field painted and the window holding still, so that the picture before is the window
    // as it stays.
    QImage before;
    if (!QTest::qWaitFor(
            [&] { return grabScreen().pixelColor(field.center()) != QColor(0, 0, 128); })
        || !holdsStill(below, &before))
        return {};
    program.xdotool({QStringLiteral("key"), QStringLiteral("F4")});
    QImage after;
    if (!holdsStill(below, &after, [&](const QImage &shot) {
            return changedBetween(before, shot).height() > 100;
        }))
        return {};
    return changedBetween(before, after).translated(below.topLeft());
}

// Points qt6ct at one of its colour schemes, the way its own dialog saves: a new file renamed over
// the old one. False when the scheme or the file cannot be had.
bool chooseScheme(const QString &configHome, const QString &scheme)
{
    const QString schemePath = QStringLiteral("/usr/share/qt6ct/colors/%1.conf").arg(scheme);
    if (!QFile::exists(schemePath) || !QDir(configHome).mkpath(QStringLiteral("qt6ct")))
        return false;
    const QString path = configHome + QStringLiteral("/qt6ct/qt6ct.conf");
    QFile config(path + QStringLiteral(".new"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("[Appearance]\ncolor_scheme_path=" + schemePath.toUtf8()
                 + "\ncustom_palette=true\nstyle=Fusion\n");
    config.close();
    return std::rename(qPrintable(config.fileName()), qPrintable(path)) == 0;
}

QProcessEnvironment qt6ctEnvironment(const QString &configHome)
{
    QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
    return environment;
}

void keys(const Program &program, const QString &sequence)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    arguments += sequence.split(u' ', Qt::SkipEmptyParts);
    program.xdotool(arguments);
}

// Activates the window and waits for the field to be painted and to hold still: the field's
// picture, or a null image when it never was.
QImage activeField(const Program &program)
{
    program.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
    QImage shot;
    if (!holdsStill(fieldOf(program), &shot, [](const QImage &image) {
            return image.pixelColor(image.rect().center()) != QColor(0, 0, 128);
        }))
        return {};
    return shot;
}

// What the keys do to the field in a program started anew in the environment given: the field
// once they have changed it and it holds still, or a null image when something did not come.
QImage fieldAfterKeysAtStart(const QProcessEnvironment &environment, const QString &sequence)
{
    Program program({}, environment);
    if (!program.start())
        return {};
    const QImage start = activeField(program);
    if (start.isNull())
        return {};
    keys(program, sequence);
    QImage shot;
    if (!holdsStill(fieldOf(program), &shot, [&](const QImage &image) { return image != start; }))
        return {};
    return shot;
}

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    // F4 opens the calendar under the desktop's style and under another one.
    void closingShortcutWithTheCalendarOpen_data()
    {
        QTest::addColumn<QString>("style"); // empty for the desktop's
        QTest::newRow("the desktop's style") << QString();
        QTest::newRow("Windows") << "Windows";
    }
    void closingShortcutWithTheCalendarOpen()
    {
        QFETCH(QString, style);
        QTemporaryDir workingDir;
        QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        if (!style.isEmpty())
            environment.insert(QStringLiteral("QT_STYLE_OVERRIDE"), style);
        Program program({}, environment);
        program.setWorkingDirectory(workingDir.path());
        QVERIFY(program.start());
        QVERIFY(!openCalendar(program).isEmpty());
        program.xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        QCOMPARE(program.waitForExit(), 0);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(QDir(workingDir.path()).isEmpty(), "nothing left behind on disk");
    }

    void typedPartsShowAsStepped_data()
    {
        QTest::addColumn<QString>("stepped"); // keys that reach the date by steps
        QTest::addColumn<QString>("back"); // and back to the start, in the same part
        QTest::addColumn<QString>("typed"); // keys that should reach it by typing
        // "Sunday, July 2, 2000" becomes "Friday, July 2, 1999".
        QTest::newRow("year") << "Tab Tab Tab Down Return"
                              << "Up Return"
                              << "1 9 9 9 Return";
        QTest::newRow("day") << "Tab Tab Up Return"
                             << "Down Return"
                             << "3 Return";
        QTest::newRow("year outside the range, refused") << "Tab Tab Tab Return"
                                                         << ""
                                                         << "1 8 9 9 Return";
    }
    void typedPartsShowAsStepped()
    {
        QFETCH(QString, stepped);
        QFETCH(QString, back);
        QFETCH(QString, typed);
        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        const QRect field = fieldOf(program);
        // Painted, and each time holding still.
        const QImage start = activeField(program);
        QVERIFY(!start.isNull());
        keys(program, stepped);
        QImage reached;
        QVERIFY(holdsStill(field, &reached, [&](const QImage &shot) { return shot != start; }));
        if (!back.isEmpty()) {
            keys(program, back);
            QImage backAgain;
            QVERIFY(
                holdsStill(field, &backAgain, [&](const QImage &shot) { return shot != reached; }));
        }
        keys(program, typed);
        // The same text, with the same part selected, as the steps gave.
        QTRY_VERIFY_WITH_TIMEOUT(grabScreen().copy(field) == reached, 3000);
    }

    // A date put on the clipboard by another program and pasted into the field with real keys is
    // refused: the keys after it act on the field as if nothing had been pasted.
    void pasteFromAnotherProgramIsRefused_data()
    {
        QTest::addColumn<QString>("paste");
        QTest::newRow("Ctrl+V") << "ctrl+v";
        QTest::newRow("Shift+Insert") << "shift+Insert";
    }
    void pasteFromAnotherProgramIsRefused()
    {
        QFETCH(QString, paste);
        // What the keys around the paste give without one.
        const QProcessEnvironment english = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        const QImage expected = fieldAfterKeysAtStart(english, QStringLiteral("ctrl+a Up"));
        QVERIFY(!expected.isNull());

        QProcess clipboard;
        clipboard.start(
            QStringLiteral("xclip"),
            {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        if (!clipboard.waitForStarted())
            QFAIL("xclip is missing (scripts/packages-test)");
        const auto stopClipboard = qScopeGuard([&] {
            clipboard.kill();
            clipboard.waitForFinished();
        });
        clipboard.write("Friday, December 31, 1999");
        clipboard.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(run({QStringLiteral("xclip"), QStringLiteral("-o"),
                                       QStringLiteral("-selection"), QStringLiteral("clipboard")}),
                                  QStringLiteral("Friday, December 31, 1999"), 5000);
        const QImage pasted = fieldAfterKeysAtStart(
            english, QStringLiteral("ctrl+a ") + paste + QStringLiteral(" Up"));
        QVERIFY(!pasted.isNull());
        QCOMPARE(pasted, expected);
    }

    // The window moved while the calendar is open, as the window manager moves it when the screen
    // shrinks: the calendar closes, and the keys go to the field again, where the window now is.
    void windowMovedWithTheCalendarOpen()
    {
        const QImage expected = fieldAfterKeysAtStart(
            environmentWithLang(QStringLiteral("en_US.UTF-8")), QStringLiteral("Up"));
        QVERIFY(!expected.isNull());
        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        const QRect popup = openCalendar(program);
        QVERIFY(!popup.isEmpty());
        const QImage calendar = grabScreen().copy(popup);
        program.xdotool({QStringLiteral("windowmove"), program.window(), QStringLiteral("40"),
                         QStringLiteral("30")});
        QTRY_VERIFY_WITH_TIMEOUT(program.clientGeometry().topLeft().x() < 100, 5000);
        QImage where;
        QVERIFY2(holdsStill(popup, &where, [&](const QImage &image) { return image != calendar; }),
                 "the calendar stayed where it was");
        const QRect field = fieldOf(program);
        QImage start;
        QVERIFY(holdsStill(field, &start));
        // The field has the keys: Up steps its weekday a day, as it does without a calendar.
        keys(program, QStringLiteral("Up"));
        QImage stepped;
        QVERIFY(holdsStill(field, &stepped, [&](const QImage &image) { return image != start; }));
        QCOMPARE(stepped, expected);
    }

    // The colour scheme changed while the program runs, as qt6ct's dialog changes it.
    void schemeChangedWhileRunning_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("airy to darker") << "airy"
                                        << "darker";
        QTest::newRow("darker to sand") << "darker"
                                        << "sand";
    }
    void schemeChangedWhileRunning()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir configHome;
        if (!chooseScheme(configHome.path(), from))
            QFAIL("qt6ct is missing (scripts/packages-test)");
        Program program({}, qt6ctEnvironment(configHome.path()));
        QVERIFY(program.start());
        const QRect popup = openCalendar(program);
        QVERIFY(!popup.isEmpty());
        const QImage calendarBefore = grabScreen().copy(popup);
        program.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(QTest::qWaitFor([&] { return grabScreen().copy(popup) != calendarBefore; }));
        const QRect field = fieldOf(program);
        // The window's ground, left of the picture.
        const QPoint ground = program.clientGeometry().topLeft() + QPoint(2, 100);
        QImage fieldBefore;
        QVERIFY(holdsStill(field, &fieldBefore));
        QCOMPARE(grabScreen().pixelColor(ground), QColor(0, 0, 128));

        // qt6ct looks again 3 s after a change; the field, which follows the scheme, shows it.
        QVERIFY(chooseScheme(configHome.path(), to));
        const QPoint besideText(150, 10);
        QImage fieldAfter;
        QVERIFY2(holdsStill(
                     field, &fieldAfter,
                     [&](const QImage &shot) {
                         return shot.pixelColor(besideText) != fieldBefore.pixelColor(besideText);
                     },
                     10000),
                 "the new scheme was not taken");
        QCOMPARE(openCalendar(program), popup);
        QTRY_COMPARE_WITH_TIMEOUT(grabScreen().copy(popup), calendarBefore, 3000);
        QCOMPARE(grabScreen().pixelColor(ground), QColor(0, 0, 128));
    }

    // The open calendar leaves the program idle: the palettes kept against a colour scheme tool
    // are not put back again and again against the calendar's own (a loop that took a whole
    // processor while the calendar was open, and about 200 KiB each time it opened).
    void idleWithTheCalendarOpen()
    {
        Program program;
        QVERIFY(program.start());
        QVERIFY(!openCalendar(program).isEmpty());
        const double before = program.cpuSeconds();
        QVERIFY(program.titleTicked(2));
        const double used = program.cpuSeconds() - before;
        // Two ticks take a second; ticking costs milliseconds of it.
        QVERIFY2(before >= 0 && used < 0.2, qPrintable(QString::number(used)));
    }

    // The regional settings changed while the program runs: the calendar takes the size a start
    // in the new locale gives it, whether it was open before the change or not.
    void calendarSizeFollowsTheLocale_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("opened before the change") << true;
        QTest::newRow("first opened after the change") << false;
    }
    void calendarSizeFollowsTheLocale()
    {
        QFETCH(bool, openedBefore);
        const UserLocaleFile localeConf;
        QSize wanted;
        {
            Program program({}, environmentWithLang(QStringLiteral("ja_JP.UTF-8")));
            QVERIFY(program.start());
            wanted = openCalendar(program).size();
            QVERIFY(!wanted.isEmpty());
        }
        Program program({}, environmentWithLang(QStringLiteral("ar_SA.UTF-8")));
        QVERIFY(program.start());
        const QRect field = fieldOf(program);
        if (openedBefore) {
            const QRect popup = openCalendar(program);
            QVERIFY(!popup.isEmpty());
            QVERIFY(popup.size() != wanted);
            const QImage open = grabScreen().copy(popup);
            program.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QVERIFY(QTest::qWaitFor([&] { return grabScreen().copy(popup) != open; }));
        }
        QImage before;
        QVERIFY(holdsStill(field, &before, [](const QImage &shot) {
            return shot.pixelColor(shot.rect().center()) != QColor(0, 0, 128);
        }));
        QVERIFY(renameOver(localeConf.path(), "LANG=ja_JP.UTF-8\n"));
        QImage after;
        QVERIFY(holdsStill(field, &after, [&](const QImage &shot) { return shot != before; }));
        QCOMPARE(openCalendar(program).size(), wanted);
    }

    // The user's locale file changed while the calendar is open, to a locale whose week starts
    // on another day: the calendar still marks the field's date, so that Right then Return picks
    // the next day, as Up gives it in a program started in that locale.
    void localeChangedWithTheCalendarOpen_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("en_US to fi_FI") << "en_US.UTF-8"
                                        << "fi_FI.UTF-8";
        QTest::newRow("ar_EG to th_TH") << "ar_EG.UTF-8"
                                        << "th_TH.UTF-8";
    }
    void localeChangedWithTheCalendarOpen()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const UserLocaleFile localeConf;
        const QImage expected
            = fieldAfterKeysAtStart(environmentWithLang(to), QStringLiteral("Up"));
        QVERIFY(!expected.isNull());
        Program program({}, environmentWithLang(from));
        QVERIFY(program.start());
        const QRect popup = openCalendar(program);
        QVERIFY(!popup.isEmpty());
        const QRect field = fieldOf(program);
        const QImage before = grabScreen().copy(field);
        QVERIFY(renameOver(localeConf.path(), "LANG=" + to.toUtf8() + '\n'));
        QImage changed;
        QVERIFY(holdsStill(field, &changed, [&](const QImage &image) { return image != before; }));
        keys(program, QStringLiteral("Right Return"));
        QImage picked;
        QVERIFY(holdsStill(field, &picked, [&](const QImage &image) { return image != changed; }));
        QCOMPARE(picked, expected);
    }

    // qt6ct's own schemes: "darker", white text on dark grey, and "airy", whose disabled text,
    // the toolkit's colour for the neighbouring months' days, is white.
    void calendarReadsUnderTheScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QColor>("fieldGround"); // the scheme's own, in the field
        QTest::newRow("darker") << "darker" << QColor(0x3d, 0x3d, 0x3d);
        QTest::newRow("airy") << "airy" << QColor(0xc8, 0xc8, 0xc8);
    }
    void calendarReadsUnderTheScheme()
    {
        QFETCH(QString, scheme);
        QFETCH(QColor, fieldGround);
        QTemporaryDir configHome;
        if (!chooseScheme(configHome.path(), scheme))
            QFAIL("qt6ct is missing (scripts/packages-test)");
        Program program({}, qt6ctEnvironment(configHome.path()));
        QVERIFY(program.start());
        const QRect popup = openCalendar(program);
        QVERIFY(!popup.isEmpty());
        const QImage shot = grabScreen();
        // The scheme is in force: the field has its background.
        bool schemeField = false;
        const QRect field = fieldOf(program);
        for (int x = field.left() + 2; x < field.right() - 2 && !schemeField; ++x)
            schemeField = shot.pixelColor(x, field.center().y()) == fieldGround;
        QVERIFY2(schemeField, "the colour scheme was not taken");
        // The day numbers and weekday names are drawn dark on the white month, the days of the
        // neighbouring months in a grey that reads there.
        int white = 0, ink = 0;
        for (int y = popup.top(); y <= popup.bottom(); ++y)
            for (int x = popup.left(); x <= popup.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (pixel == Qt::white)
                    ++white;
                else if (std::max({pixel.red(), pixel.green(), pixel.blue()}) <= 0x18)
                    ++ink;
            }
        shot.copy(popup).save(
            QDir::temp().filePath(QStringLiteral("project1-calendar-%1.png").arg(scheme)));
        QVERIFY2(white > popup.width() * popup.height() / 3, qPrintable(QString::number(white)));
        QVERIFY2(ink > 150, qPrintable(QString::number(ink)));
        // The last week on the page ends with August 5, in the last column.
        const auto blankRow = [&](int y) {
            for (int x = popup.left() + 2; x < popup.right() - 2; ++x)
                if (shot.pixelColor(x, y) != Qt::white)
                    return false;
            return true;
        };
        int bottom = popup.bottom() - 2;
        while (bottom > popup.top() && blankRow(bottom))
            --bottom;
        int top = bottom;
        while (top > popup.top() && !blankRow(top - 1))
            --top;
        const QRect lastColumn(popup.right() - popup.width() / 7, top, popup.width() / 7 - 2,
                               bottom - top + 1);
        QVERIFY2(!allPixels(shot, lastColumn, Qt::white), "August 5 is not to be seen");
    }
};

XSESSION_TEST_MAIN(TestCalendar, 96)
#include "tst_calendar.moc"
