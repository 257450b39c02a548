// SPDX-License-Identifier: MIT
// Regional settings on a file system that stops answering the program, as a hung network home
// does (the tests' own stallfs, which holds the program's calls until they are let go): a locale
// file read while it stalls, a start while it stalls, a zone file on it named by TZ, and the mount
// coming back. The clock ticks throughout, and SIGTERM ends the program at once with status 0.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace testsupport;

namespace {

const QString cTime = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");
const QString finnish = QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$");

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

// Whether a file system other than the folder's parent's is mounted there.
bool mounted(const QString &folder)
{
    struct stat here = {};
    struct stat above = {};
    return ::stat(QFile::encodeName(folder).constData(), &here) == 0
        && ::stat(QFile::encodeName(folder + QStringLiteral("/..")).constData(), &above) == 0
        && here.st_dev != above.st_dev;
}

} // namespace

class TestStalledMount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            QSKIP("no /dev/fuse on this machine");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(backing()));
        QVERIFY(QDir().mkpath(mountPoint()));
        m_stallfs.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_stallfs.start(QStringLiteral(STALLFS_PATH),
                        {backing(), control(), mountPoint(), QStringLiteral("-f")});
        QVERIFY2(m_stallfs.waitForStarted(5000), "stallfs did not start");
        QTRY_VERIFY2_WITH_TIMEOUT(mounted(mountPoint()), "stallfs mounted nothing", 5000);
    }

    void cleanupTestCase()
    {
        release();
        if (m_stallfs.state() == QProcess::NotRunning)
            return;
        // Lazily, so that nothing left on the mount keeps it; stallfs then ends by itself.
        run({QStringLiteral("fusermount3"), QStringLiteral("-u"), QStringLiteral("-z"),
             mountPoint()});
        if (!m_stallfs.waitForFinished(5000)) {
            m_stallfs.kill();
            m_stallfs.waitForFinished(5000);
        }
    }

    void cleanup()
    {
        release();
        QDir(mountPoint() + QStringLiteral("/config")).removeRecursively();
        QFile::remove(mountPoint() + QStringLiteral("/zone"));
    }

    void clockTicksWhileTheMountStalls_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("stallsFromTheStart");
        QTest::newRow("a change read while the mount stalls") << "change" << false;
        QTest::newRow("a start while the mount stalls") << "change" << true;
        QTest::newRow("a zone file on it named by TZ") << "zone" << false;
        QTest::newRow("a zone file on it named by TZ, a start while it stalls") << "zone" << true;
        QTest::newRow("a mount that comes back") << "comes back" << false;
    }
    void clockTicksWhileTheMountStalls()
    {
        QFETCH(QString, what);
        QFETCH(bool, stallsFromTheStart);
        const QString config = mountPoint() + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(writeFile(config + QStringLiteral("/locale.conf"), "LANG=C\n"));
        QProcessEnvironment environment
            = environmentWith({{QStringLiteral("LC_ALL"), {}},
                               {QStringLiteral("LC_TIME"), {}},
                               {QStringLiteral("LANG"), QStringLiteral("C")},
                               {QStringLiteral("XDG_CONFIG_HOME"), config},
                               {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                                QStringLiteral("unix:path=/nonexistent")}});
        if (what == u"zone") {
            const QString zone = mountPoint() + QStringLiteral("/zone");
            QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), zone));
            environment.insert(QStringLiteral("TZ"), QStringLiteral(":") + zone);
        }
        // From the start only the program's own files are held: the toolkit's start-up reads its
        // configuration in the same folder, as any program on the toolkit does.
        if (stallsFromTheStart)
            QVERIFY(hold(QStringLiteral("name %1 %2")
                             .arg(QFileInfo(Program::path()).fileName().left(15),
                                  what == u"zone" ? QStringLiteral("/zone")
                                                  : QStringLiteral("/config/locale.conf"))));
        Program program({}, environment);
        QVERIFY2(program.start(), "no window");
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
        if (!stallsFromTheStart)
            QVERIFY(hold(QStringLiteral("pid %1").arg(program.pid())));
        if (what != u"zone") {
            // Written by the test, which the mount still answers; the program hears of it and
            // reads it, and its read is held.
            QVERIFY(writeFile(config + QStringLiteral("/locale.conf"), "LC_TIME=fi_FI.UTF-8\n"));
        }
        QVERIFY2(program.titleTicked(4), "the clock stood still");
        QVERIFY2(program.titleMatches(cTime, 0), qPrintable(program.title()));
        if (what == u"comes back") {
            release();
            QVERIFY2(program.titleMatches(finnish, 3000), qPrintable(program.title()));
            QVERIFY2(program.titleTicked(2), "the clock stood still");
        }
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

private:
    QString backing() const { return m_dir.filePath(QStringLiteral("backing")); }
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("mount")); }
    QString control() const { return m_dir.filePath(QStringLiteral("control")); }
    bool hold(const QString &whom) const { return writeFile(control(), whom.toUtf8() + '\n'); }
    void release() const { writeFile(control(), "none\n"); }

    QTemporaryDir m_dir;
    QProcess m_stallfs;
};

XSESSION_TEST_MAIN(TestStalledMount, 96)
#include "tst_stalledmount.moc"
