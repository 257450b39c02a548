// SPDX-License-Identifier: MIT
// The Debian package: what it holds, that its desktop entry and metainfo validate, and that the
// program it installs starts.
#include "tests/support/Processes.h"
#include "tests/support/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Runs a command and returns its exit code, with what it printed in output.
int runChecked(const QStringList &command, QString *output = nullptr, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(timeoutMs))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QString log;
        QCOMPARE(
            runChecked({QStringLiteral(CPACK_COMMAND), QStringLiteral("-G"), QStringLiteral("DEB"),
                        QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"),
                        QStringLiteral("-B"), m_work.path()},
                       &log),
            0);
        const QStringList packages = QDir(m_work.path()).entryList({QStringLiteral("*.deb")});
        QCOMPARE(packages.size(), 1);
        m_package = m_work.filePath(packages.first());
        m_root = m_work.filePath(QStringLiteral("root"));
        QCOMPARE(runChecked({QStringLiteral("dpkg-deb"), QStringLiteral("-x"), m_package, m_root}),
                 0);
    }

    void dependsOnWhatTheProgramLinks()
    {
        QString depends;
        QCOMPARE(runChecked({QStringLiteral("dpkg-deb"), QStringLiteral("-f"), m_package,
                             QStringLiteral("Depends")},
                            &depends),
                 0);
        for (const char *library : {"libqt6widgets6", "libqt6gui6", "libqt6core6",
                                    "libjpeg62-turbo", "libxcb-xfixes0", "fonts-dejavu-core"})
            QVERIFY2(depends.contains(QLatin1String(library)), library);
    }

    void holdsTheProgramItsEntryIconAndMetainfo()
    {
        for (const char *path :
             {"usr/bin/Project1", "usr/share/applications/org.project1.Project1.desktop",
              "usr/share/icons/hicolor/32x32/apps/Project1.png",
              "usr/share/metainfo/org.project1.Project1.metainfo.xml"})
            QVERIFY2(QFile::exists(m_root + u'/' + QLatin1String(path)), path);
        QString entry;
        QFile file(m_root
                   + QStringLiteral("/usr/share/applications/org.project1.Project1.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        entry = QString::fromUtf8(file.readAll());
        QVERIFY(entry.contains(QStringLiteral("\nName=Project1\n")));
        QVERIFY(entry.contains(QStringLiteral("\nIcon=Project1\n")));
        QVERIFY(entry.contains(QStringLiteral("\nStartupWMClass=Project1\n")));
        QVERIFY(entry.contains(QStringLiteral("\nComment=")));
    }

    void validatorsPass()
    {
        QString log;
        QVERIFY2(
            runChecked(
                {QStringLiteral("desktop-file-validate"),
                 m_root + QStringLiteral("/usr/share/applications/org.project1.Project1.desktop")},
                &log)
                == 0,
            qPrintable(log));
        QVERIFY2(
            runChecked(
                {QStringLiteral("appstreamcli"), QStringLiteral("validate"),
                 QStringLiteral("--no-net"),
                 m_root + QStringLiteral("/usr/share/metainfo/org.project1.Project1.metainfo.xml")},
                &log)
                == 0,
            qPrintable(log));
    }

    void installedProgramStarts()
    {
        QProcess program;
        program.start(m_root + QStringLiteral("/usr/bin/Project1"));
        QVERIFY(program.waitForStarted());
        QString found;
        QDeadlineTimer deadline(10000);
        while (found.isEmpty() && !deadline.hasExpired()) {
            found = run({QStringLiteral("xdotool"), QStringLiteral("search"),
                         QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(program.processId()),
                         QStringLiteral("--class"), QStringLiteral("Project1")})
                        .trimmed();
            QTest::qWait(20);
        }
        QVERIFY(!found.isEmpty());
        program.terminate();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 0);
    }

private:
    QTemporaryDir m_work;
    QString m_package;
    QString m_root;
};

XSESSION_TEST_MAIN(TestPackage, 96)
#include "tst_package.moc"
