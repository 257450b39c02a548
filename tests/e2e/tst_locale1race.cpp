// SPDX-License-Identifier: MIT
// Announcements of systemd's locale service that come while the program's own question is still
// unanswered: each is followed, and the late answer, which tells of the time before, changes
// nothing. Over a private system bus, with the stand-in service holding its answers.
#include "tests/support/Locale1Standin.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "tests/support/TitlePatterns.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace testsupport;

namespace {

// Half a second until the next tick at most, and the moment it takes to read the title from
// outside.
constexpr int followMs = 700;

} // namespace

class TestLocale1Race : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), "dbus-daemon (Debian dbus) did not start");
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf"));
    }

    // The service holds its answer to the program's first question while it announces a new
    // time locale; then the answer, with the locale of before, comes.
    void announcementWhileTheAnswerIsAwaited_data()
    {
        QTest::addColumn<QString>("announcement");
        // The title once the announcement is read, before the answer comes; empty where the
        // announcement does not say the new value, so that the program has to ask again.
        QTest::addColumn<QString>("whileAwaited");
        QTest::newRow("with the new value")
            << QStringLiteral("set\t['LANG=en_US.UTF-8', 'LC_TIME=fi_FI.UTF-8']") << finnishTitle;
        QTest::newRow("only invalidated")
            << QStringLiteral("invalidate\t['LANG=en_US.UTF-8', 'LC_TIME=fi_FI.UTF-8']")
            << QString();
    }
    void announcementWhileTheAnswerIsAwaited()
    {
        QFETCH(QString, announcement);
        QFETCH(QString, whileAwaited);
        Locale1Standin service(m_bus.address(), {QStringLiteral("LANG=en_US.UTF-8")});
        QVERIFY2(service.isReady(), "the stand-in service did not start");
        QVERIFY(service.command(QStringLiteral("hold")));
        Program program({}, environment());
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(twelveHourTitle, 3000), qPrintable(program.title()));
        QVERIFY2(service.asked(), "the program never asked the service");

        QVERIFY(service.command(announcement));
        if (!whileAwaited.isEmpty())
            QVERIFY2(program.titleMatches(whileAwaited, followMs), qPrintable(program.title()));
        // The late answer, then, read by the program once the service says so.
        QVERIFY(service.command(QStringLiteral("release")));
        QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
        QVERIFY2(program.titleKeepsTo(finnishTitle, 2), qPrintable(program.title()));

        // What the service said last is what the program holds it to: going back to what the
        // late answer said is a change, and it is followed.
        QVERIFY(service.command(QStringLiteral("set\t['LANG=en_US.UTF-8']")));
        QVERIFY2(program.titleMatches(twelveHourTitle, followMs), qPrintable(program.title()));
    }

private:
    QProcessEnvironment environment() const
    {
        return Locale1Standin::programEnvironment(m_bus.address());
    }

    PrivateBus m_bus;
};

XSESSION_TEST_MAIN(TestLocale1Race, 96)
#include "tst_locale1race.moc"
