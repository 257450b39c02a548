// SPDX-License-Identifier: MIT
// The title follows the user's regional settings, at start and while the program runs.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

using namespace testsupport;

namespace {

const QString twelveHour = QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [AP]M$");
const QString twelveHourFallback = QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [ap]m$");
const QString finnish = QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$");
const QString german = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");

QProcessEnvironment localeEnvironment(const QString &lcAll, const QString &lcTime,
                                      const QString &lang)
{
    // An empty name leaves the variable unset.
    const auto orUnset = [](const QString &name) {
        return name.isEmpty() ? QString() : name;
    };
    return environmentWith({{QStringLiteral("LC_ALL"), orUnset(lcAll)},
                            {QStringLiteral("LC_TIME"), orUnset(lcTime)},
                            {QStringLiteral("LANG"), orUnset(lang)}});
}

// How a step of followsTheUserLocaleFileWhileRunning() changes the user's locale file.
enum Change { InPlace, RenamedOver, Removed, FolderSwappedIn, FolderRemoved, Elsewhere };

struct Step
{
    Change change;
    QByteArray contents;
    QString title;
};

// Whether the title keeps matching for the whole time a change would take.
bool stays(const Program &program, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    return !QTest::qWaitFor([&] { return !expression.match(program.title()).hasMatch(); }, 1000);
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestRegional : public QObject
{
    Q_OBJECT

private slots:
    void atStart_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcTime");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("en_US") << ""
                               << ""
                               << "en_US.UTF-8" << twelveHour;
        QTest::newRow("fi_FI") << ""
                               << ""
                               << "fi_FI.UTF-8" << finnish;
        QTest::newRow("LC_TIME over LANG") << ""
                                           << "de_DE.UTF-8"
                                           << "en_US.UTF-8" << german;
        QTest::newRow("LC_ALL over LC_TIME") << "fi_FI.UTF-8"
                                             << "de_DE.UTF-8"
                                             << "en_US.UTF-8" << finnish;
        QTest::newRow("unknown name") << ""
                                      << ""
                                      << "xx_YY.UTF-8" << twelveHourFallback;
    }
    void atStart()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcTime);
        QFETCH(QString, lang);
        QFETCH(QString, pattern);
        QFile::remove(userLocaleConf());
        Program program({}, localeEnvironment(lcAll, lcTime, lang));
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(pattern, 3000), qPrintable(program.title()));
    }

    // Each row is a sequence of changes to the user's locale file, each with the title it leads
    // to; a title that is to stay must stay for the whole time a change would take. After the
    // last, the program still follows the file.
    void followsTheUserLocaleFileWhileRunning_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        // Where a file that says nothing falls back to the system's, which this machine may have.
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("written in place, renamed over, an unknown name")
            << QList<Step>{{InPlace, "LANG=en_US.UTF-8\nLC_TIME=fi_FI.UTF-8\n", finnish},
                           // As editors and localectl do, by renaming a new file over it.
                           {RenamedOver, "LANG=de_DE.UTF-8\n", german},
                           {InPlace, "LC_TIME=xx_YY.UTF-8\n", twelveHourFallback}}
            << false;
        QTest::newRow("removed") << QList<Step>{{InPlace, "LC_TIME=fi_FI.UTF-8\n", finnish},
                                                {Removed, {}, twelveHour}}
                                 << true;
        QTest::newRow("garbage") << QList<Step>{{InPlace, "LC_TIME=fi_FI.UTF-8\n", finnish},
                                                {InPlace, "\x01\x02 garbage ===\n", twelveHour}}
                                 << true;
        // In one step, so that the file is never seen missing.
        QTest::newRow("a folder swapped in and removed")
            << QList<Step>{{InPlace, "LC_TIME=fi_FI.UTF-8\n", finnish},
                           {FolderSwappedIn, {}, twelveHour},
                           {FolderRemoved, {}, twelveHour}}
            << true;
        QTest::newRow("a locale file anywhere else")
            << QList<Step>{{Elsewhere, "LC_TIME=fi_FI.UTF-8\n", twelveHour}} << false;
    }
    void followsTheUserLocaleFileWhileRunning()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(bool, fallsBack);
        if (fallsBack && QFile::exists(QStringLiteral("/etc/locale.conf")))
            QSKIP(
                "this machine has a system locale file, which a vanished user file falls back to");
        QFile::remove(userLocaleConf());
        Program program({}, localeEnvironment({}, {}, QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(twelveHour, 3000));
        QString expected = twelveHour;
        for (const Step &step : steps) {
            const QString before = expected;
            expected = step.title;
            const QString folder = userLocaleConf() + QStringLiteral(".dir");
            switch (step.change) {
            case InPlace:
                write(step.contents);
                break;
            case RenamedOver: {
                QSaveFile file(userLocaleConf());
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(step.contents);
                QVERIFY(file.commit());
                break;
            }
            case Removed:
                QVERIFY(QFile::remove(userLocaleConf()));
                break;
            case FolderSwappedIn:
                QVERIFY(QDir().mkdir(folder));
                QVERIFY2(::renameat2(AT_FDCWD, QFile::encodeName(folder).constData(), AT_FDCWD,
                                     QFile::encodeName(userLocaleConf()).constData(),
                                     RENAME_EXCHANGE)
                             == 0,
                         std::strerror(errno));
                QVERIFY(QFile::remove(folder));
                break;
            case FolderRemoved:
                QVERIFY(QDir().rmdir(userLocaleConf()));
                break;
            case Elsewhere:
                write(step.contents, QDir(QDir::tempPath()).filePath(QStringLiteral("unused")));
                break;
            }
            if (expected == before)
                QVERIFY2(stays(program, expected), qPrintable(program.title()));
            else
                QVERIFY2(program.titleMatches(expected, 1000), qPrintable(program.title()));
        }
        write(expected == finnish ? "LC_TIME=de_DE.UTF-8\n" : "LC_TIME=fi_FI.UTF-8\n");
        QVERIFY2(program.titleMatches(expected == finnish ? german : finnish, 1000),
                 "the clock goes on after all that");
        QFile::remove(userLocaleConf());
    }

    // The environment the program started with holds until a file's own time locale changes;
    // LC_ALL always wins; a file is read only once its writer is done with it.
    void precedence_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("writing");
        QTest::addColumn<QString>("atStart");
        QTest::addColumn<QString>("expected");
        QTest::newRow("another key added to the file")
            << ""
            << "fi_FI.UTF-8" << QByteArray("LANG=en_US.UTF-8\n")
            << QByteArray("LANG=en_US.UTF-8\nLC_MESSAGES=C\n") << "in place" << finnish << finnish;
        QTest::newRow("the file's time locale changes")
            << ""
            << "fi_FI.UTF-8" << QByteArray("LANG=en_US.UTF-8\n") << QByteArray("LANG=de_DE.UTF-8\n")
            << "in place" << finnish << german;
        QTest::newRow("LC_ALL against a new LC_TIME")
            << "fi_FI.UTF-8"
            << "en_US.UTF-8" << QByteArray("LANG=en_US.UTF-8\n")
            << QByteArray("LC_TIME=de_DE.UTF-8\n") << "replaced" << finnish << finnish;
        QTest::newRow("the same content rewritten in place by a slow writer")
            << ""
            << "fi_FI.UTF-8" << QByteArray("LC_TIME=en_US.UTF-8\n")
            << QByteArray("LC_TIME=en_US.UTF-8\n") << "held open" << finnish << finnish;
        QTest::newRow("a new file written by a slow writer")
            << ""
            << "en_US.UTF-8" << QByteArray() << QByteArray("LC_TIME=fi_FI.UTF-8\n") << "held open"
            << twelveHour << finnish;
        QTest::newRow("LC_TIME over LANG in a new file")
            << ""
            << "de_DE.UTF-8" << QByteArray()
            << QByteArray("LANG=en_US.UTF-8\nLC_TIME=fi_FI.UTF-8\n") << "replaced" << german
            << finnish;
    }
    void precedence()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lang);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, writing);
        QFETCH(QString, atStart);
        QFETCH(QString, expected);
        QFile::remove(userLocaleConf());
        if (!before.isEmpty())
            write(before);
        Program program({}, localeEnvironment(lcAll, {}, lang));
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(atStart, 3000), qPrintable(program.title()));

        // Every title seen from the change on is the one at start or the one expected.
        const QRegularExpression allowed(QStringLiteral("(%1)|(%2)").arg(atStart, expected));
        QString wrong;
        // Watches every title shown until the clock has ticked that many times more: each tick
        // writes the time in the format the program then holds.
        const auto watchTicks = [&](int ticks) {
            QString last = program.title();
            int seen = 0;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const QString title = program.title();
                    if (!allowed.match(title).hasMatch() && wrong.isEmpty())
                        wrong = title;
                    if (title != last) {
                        last = title;
                        ++seen;
                    }
                    return seen >= ticks;
                },
                1000 * ticks + 1500));
        };
        if (writing == u"replaced") {
            QSaveFile file(userLocaleConf());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(after);
            QVERIFY(file.commit());
        } else if (writing == u"in place") {
            write(after);
        } else {
            // Emptied, then written a moment later, as a slow editor or a script does.
            QFile file(userLocaleConf());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A writer that pauses with the file emptied: one tick at least.
            watchTicks(1);
            file.write(after);
            file.close();
        }
        if (expected != atStart)
            QVERIFY2(program.titleMatches(expected, 1500), qPrintable(program.title()));
        // Long enough for the file to be quiet, read and shown.
        watchTicks(2);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("showed \"%1\"").arg(wrong)));
        QVERIFY2(program.titleMatches(expected, 0), qPrintable(program.title()));
        QFile::remove(userLocaleConf());
    }

    void unrelatedFilesAreNotRead()
    {
        // What is written beside the locale file costs the program a comparison of names, not a
        // look at the file; seen from outside through the system calls it makes.
        QFile::remove(userLocaleConf());
        write("LANG=en_US.UTF-8\n");
        Program program({}, localeEnvironment({}, {}, QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(twelveHour, 3000));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls"));
        QProcess strace;
        strace.start(QStringLiteral("strace"),
                     {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                      QStringLiteral("trace=%file"), QStringLiteral("-o"), log,
                      QStringLiteral("-p"), QString::number(program.pid())});
        QVERIFY2(strace.waitForStarted(), "strace (Debian strace) is needed");
        // Traced from here on: the program names its tracer.
        const auto traced = [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(program.pid()));
            return status.open(QIODevice::ReadOnly)
                && !status.readAll().contains("\nTracerPid:\t0\n");
        };
        if (!QTest::qWaitFor(traced, 3000))
            QSKIP("cannot trace the program here");
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
        for (int i = 0; i < 20; ++i) {
            const QString path = QStringLiteral("%1/other-%2").arg(folder).arg(i);
            write("LANG=fi_FI.UTF-8\n", path);
            QFile::rename(path, path + QStringLiteral(".conf"));
            QFile::remove(path + QStringLiteral(".conf"));
        }
        // Two ticks, a second or more: long enough for any of them to have been read, had the
        // program taken it for its own. Then its own file is still followed.
        QVERIFY(program.titleTicked(2));
        write("LANG=fi_FI.UTF-8\n");
        QVERIFY2(program.titleMatches(finnish, 1500), qPrintable(program.title()));
        // Opened once, for that change: a file written beside it made the program open nothing.
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray opened = "openat(AT_FDCWD, \"" + QFile::encodeName(userLocaleConf());
        QByteArray seen;
        QVERIFY(QTest::qWaitFor(
            [&] {
                seen += calls.readAll();
                return seen.count(opened) >= 1;
            },
            1000));
        QVERIFY2(seen.count(opened) == 1, seen.constData());
        strace.terminate();
        strace.waitForFinished();
        QFile::remove(userLocaleConf());
    }

private:
    static QString userLocaleConf()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf");
    }

    static void write(const QByteArray &contents, const QString &path = userLocaleConf())
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contents);
    }
};

XSESSION_TEST_MAIN(TestRegional, 96)
#include "tst_regional.moc"
