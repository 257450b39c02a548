// SPDX-License-Identifier: MIT
// The title follows systemd's locale service over a real system bus: a dbus-daemon of the test's
// own, with a stand-in for org.freedesktop.locale1 that announces changes as the real one does.
#include "tests/support/Locale1Standin.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "tests/support/TitlePatterns.h"
#include "tests/support/UserLocaleFile.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <csignal>
#include <optional>

using namespace testsupport;

namespace {

// Half a second until the next tick at most, and the moment it takes to read the title from
// outside.
constexpr int followMs = 700;

// The single quotes are part of the value: put in for %1, it becomes a string literal inside the
// argument lists below. The tests' own local variables named service hide this constant.
const QString service = QStringLiteral("'org.freedesktop.locale1'");

// Joins a command word, a D-Bus signature and the argument list with tabs. An empty signature
// still keeps its field: raw(QString(), "[]") gives "raw", two tabs, then "[]".
QString raw(const QString &signature, const QString &arguments)
{
    return QStringLiteral("raw\t%1\t%2").arg(signature, arguments);
}

} // namespace

class TestLocale1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), "dbus-daemon (Debian dbus) did not start");
        // A user's locale.conf outranks the announcements, as the last row of the table expects,
        // so one left in place would hide the changes under test. That the file may not exist is
        // no failure, hence the unchecked result.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf"));
    }

    // Each row is a sequence of announcements, each with the title it leads to; a title that is to
    // stay must stay for the whole time a change would take. After the last, the program still
    // follows a proper announcement.
    void announcements_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Text for the user's locale file; empty means that none is written.
        QTest::addColumn<QByteArray>("userFile");
        QTest::newRow("LC_TIME, and back to LANG alone")
            << QStringList{QStringLiteral("set\t['LANG=en_US.UTF-8', 'LC_TIME=fi_FI.UTF-8']"),
                           finnishTitle, QStringLiteral("set\t['LANG=en_US.UTF-8']"),
                           twelveHourTitle}
            << QByteArray();
        QTest::newRow("LANG") << QStringList{QStringLiteral("set\t['LANG=de_DE.UTF-8']"),
                                             germanTitle}
                              << QByteArray();
        // The announcement is well formed, but LC_MESSAGES does not govern how time is written and
        // LANG stays the same, so the title must not turn Finnish.
        QTest::newRow("another key only")
            << QStringList{QStringLiteral("set\t['LANG=en_US.UTF-8', 'LC_MESSAGES=fi_FI.UTF-8']"),
                           twelveHourTitle}
            << QByteArray();
        QTest::newRow("an empty list")
            << QStringList{QStringLiteral("set\t[]"), twelveHourTitle} << QByteArray();
        QTest::newRow("garbage strings")
            << QStringList{QStringLiteral("set\t['garbage', '\\x01\\x02', '=====', 'LANG', "
                                          "'LANG=\\x7f', 'LC_TIME=../../etc/passwd', '']"),
                           twelveHourTitle}
            << QByteArray();
        // sa{sv}as is the signature of the standard PropertiesChanged signal: interface, changed
        // values, names of invalidated properties. Here only the type of Locale is wrong, a string
        // in place of a list of strings. It names Finnish, so a program that accepted it would
        // show it in the title.
        QTest::newRow("Locale as a string") << QStringList{
            raw(QStringLiteral("sa{sv}as"),
                QStringLiteral("[%1, {'Locale': 'LANG=fi_FI.UTF-8'}, []]").arg(service)),
            twelveHourTitle} << QByteArray();
        QTest::newRow("Locale as numbers")
            << QStringList{raw(QStringLiteral("sa{sv}as"),
                               QStringLiteral("[%1, {'Locale': dbus.Array([1, 2], "
                                              "signature='i')}, []]")
                                   .arg(service)),
                           twelveHourTitle}
            << QByteArray();
        QTest::newRow("Locale nested in a variant")
            << QStringList{raw(QStringLiteral("sa{sv}as"),
                               QStringLiteral("[%1, {'Locale': dbus.Struct(['LANG=fi_FI.UTF-8'], "
                                              "variant_level=2)}, []]")
                                   .arg(service)),
                           twelveHourTitle}
            << QByteArray();
        // The value is of the proper type this time; the interface name alone must make the
        // program pass it over.
        QTest::newRow("another interface")
            << QStringList{raw(QStringLiteral("sa{sv}as"),
                               QStringLiteral("['org.example', {'Locale': dbus.Array("
                                              "['LANG=fi_FI.UTF-8'], signature='s')}, []]")),
                           twelveHourTitle}
            << QByteArray();
        QTest::newRow("a wrong signature") << QStringList{
            raw(QStringLiteral("sas"), QStringLiteral("[%1, ['LANG=fi_FI.UTF-8']]").arg(service)),
            twelveHourTitle} << QByteArray();
        QTest::newRow("no arguments")
            << QStringList{raw(QString(), QStringLiteral("[]")), twelveHourTitle} << QByteArray();
        // The content is a proper announcement; only its sender differs, so the check has to rest
        // on who owns the name.
        QTest::newRow("an impostor that does not own the name")
            << QStringList{QStringLiteral("impostor\tsa{sv}as\t[%1, {'Locale': dbus.Array("
                                          "['LANG=fi_FI.UTF-8'], signature='s')}, []]")
                               .arg(service),
                           twelveHourTitle}
            << QByteArray();
        // An empty dictionary has no entries to tell its types from, so the signature is given
        // outright.
        QTest::newRow("the value left out, only invalidated")
            << QStringList{QStringLiteral("raw\tsa{sv}as\t[%1, dbus.Dictionary({}, "
                                          "signature='sv'), ['Locale']]")
                               .arg(service),
                           twelveHourTitle}
            << QByteArray();
        // The file sets only LANG and the announcement sets the more specific LC_TIME, yet German
        // is expected: the file wins as a whole, not key by key.
        QTest::newRow("the user's file over the announcement")
            << QStringList{QStringLiteral("set\t['LC_TIME=fi_FI.UTF-8']"), germanTitle}
            << QByteArray("LANG=de_DE.UTF-8\n");
    }

    void announcements()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, userFile);
        const UserLocaleFile userLocaleConf;
        if (!userFile.isEmpty()) {
            // Leaving this block closes the file, which flushes the text to disk before the
            // program starts.
            QFile file(userLocaleConf.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userFile);
        }
        // Declared before the program, so destroyed after it: the service is still there while the
        // program is being ended.
        Locale1Standin service(m_bus.address(), {QStringLiteral("LANG=en_US.UTF-8")});
        QVERIFY2(service.isReady(), "the stand-in service did not start");
        Program program({}, environment());
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(twelveHourTitle, 3000), qPrintable(program.title()));
        // The program reaches the bus in the background; it has once it asks the service.
        QVERIFY2(service.asked(), "the program never asked the service");
        QString expected = twelveHourTitle;
        // In the first row, i = 0 goes from twelve-hour to Finnish and i = 2 back to twelve-hour,
        // so both steps are checked as changes.
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            const QString before = expected;
            expected = steps.at(i + 1);
            QVERIFY(service.command(steps.at(i)));
            // An unchanged title would satisfy titleMatches at once, before a wrong change had
            // time to show; it has to be watched instead.
            if (expected == before)
                QVERIFY2(program.titleKeepsTo(expected), qPrintable(steps.at(i)));
            else
                QVERIFY2(program.titleMatches(expected, followMs), qPrintable(program.title()));
        }
        // With the user's file in force, a further announcement would not show in the title.
        if (!userFile.isEmpty())
            return;
        // The locale must differ from the one now showing, or following it could not be seen:
        // Finnish after the row that ends in German, German after the others.
        QVERIFY(service.command(expected == germanTitle
                                    ? QStringLiteral("set\t['LANG=fi_FI.UTF-8']")
                                    : QStringLiteral("set\t['LANG=de_DE.UTF-8']")));
        QVERIFY2(
            program.titleMatches(expected == germanTitle ? finnishTitle : germanTitle, followMs),
            qPrintable(program.title()));
    }

    void serviceVanishesAndComesBack()
    {
        // Optional, so that the service can be replaced and removed while the same program keeps
        // running.
        std::optional<Locale1Standin> service;
        service.emplace(m_bus.address(), QStringList{QStringLiteral("LANG=en_US.UTF-8")});
        QVERIFY2(service->isReady(), "the stand-in service did not start");
        Program program({}, environment());
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(twelveHourTitle, 3000));
        QVERIFY2(service->asked(), "the program never asked the service");
        service->kill();
        QVERIFY(program.titleKeepsTo(twelveHourTitle, 2));
        // A new process owns the name now, as after the real service's exit when idle.
        service.emplace(m_bus.address(), QStringList{QStringLiteral("LANG=en_US.UTF-8")});
        QVERIFY2(service->isReady(), "the stand-in service did not start again");
        // The new process began with the same locale as the old one, so the Finnish title can only
        // come from this announcement, sent by the name's new owner.
        QVERIFY(service->command(QStringLiteral("set\t['LC_TIME=fi_FI.UTF-8']")));
        QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
        // The service goes first, so the program has to end with status 0 while nobody answers for
        // the name.
        service.reset();
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

private:
    QProcessEnvironment environment() const
    {
        return Locale1Standin::programEnvironment(m_bus.address());
    }

    PrivateBus m_bus;
};

XSESSION_TEST_MAIN(TestLocale1, 96)
#include "tst_locale1.moc"
