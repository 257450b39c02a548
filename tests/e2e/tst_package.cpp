// SPDX-License-Identifier: MIT
// The Debian package as scripts/package makes it from debian/: what it holds, that lintian
// (pedantic, on the source package too), the desktop entry's and the metainfo's validators and the
// manual page reader accept it, and that the program it installs starts and answers --help and
// --version.
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Builds the Debian package once, unpacks it into a temporary directory and lets the tests examine
// the outcome from several sides. Qt Test runs initTestCase first and skips the tests if it fails,
// so they can rely on the three paths it sets and only read them. Control fields are asked of the
// .deb, lintian gets the .changes file, and the remaining checks read or run what lies in the
// unpacked tree. Nothing is installed on the system, and no test needs another to have run before
// it.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTemporaryDir reports a failed creation only through isValid(); path() would then be
        // empty, and so would the directory argument given to the script.
        QVERIFY(m_work.isValid());
        // The packages the build needs are the test run's to install, not this test's.
        QString log;
        const int status = runForStatus({QStringLiteral(SOURCE_DIR "/scripts/package"),
                                         QStringLiteral("--no-install"), m_work.path()},
                                        &log, 600000);
        QVERIFY2(status == 0, qPrintable(log));
        // Package files are named name_version_architecture: version 1.2 on amd64 would give
        // project1_1.2_amd64. The command's output ends in a newline, which trimmed() takes off
        // before it can get into the file name.
        const QString stem = QStringLiteral("project1_" PROJECT_VERSION "_")
            + run({QStringLiteral("dpkg"), QStringLiteral("--print-architecture")}).trimmed();
        m_package = m_work.filePath(stem + QStringLiteral(".deb"));
        m_changes = m_work.filePath(stem + QStringLiteral(".changes"));
        // A zero status does not show under which names the files were written, so both are looked
        // for here, with the build log as the message.
        QVERIFY2(QFile::exists(m_package), qPrintable(log));
        QVERIFY2(QFile::exists(m_changes), qPrintable(log));
        // dpkg-deb -x creates this directory itself. It only unpacks the files: no maintainer
        // script runs, no dependency is resolved and root rights are not needed.
        m_root = m_work.filePath(QStringLiteral("root"));
        QCOMPARE(
            runForStatus({QStringLiteral("dpkg-deb"), QStringLiteral("-x"), m_package, m_root}), 0);
    }

    void dependsOnWhatTheProgramLinks()
    {
        QString depends;
        QCOMPARE(runForStatus({QStringLiteral("dpkg-deb"), QStringLiteral("-f"), m_package,
                               QStringLiteral("Depends")},
                              &depends),
                 0);
        // The names are looked for as substrings of the whole field, so version constraints do not
        // matter and a longer name such as libqt6core6t64 satisfies libqt6core6. The two font
        // packages are not linked libraries, so linking alone would not reveal that they are
        // needed.
        for (const char *library :
             {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo", "libxcb-xfixes0",
              "libxcb-ewmh2", "fonts-dejavu-core", "fonts-dejavu-extra"})
            QVERIFY2(depends.contains(QLatin1String(library)), library);
        // Wayland sessions without an X display need the toolkit's Wayland platform.
        QString recommends;
        QCOMPARE(runForStatus({QStringLiteral("dpkg-deb"), QStringLiteral("-f"), m_package,
                               QStringLiteral("Recommends")},
                              &recommends),
                 0);
        QVERIFY2(recommends.contains(QStringLiteral("qt6-wayland")), qPrintable(recommends));
    }

    void lintianFindsNothing()
    {
        // Every level down to the pedantic and the experimental tags, on the binary package, the
        // source package and the build record; a tag kept on purpose is overridden in debian/
        // with its reason. The policy version is left out, as scripts/package --check leaves it
        // out: Debian 13's lintian finds the one Debian 12's knows older than the changelog.
        QString report;
        // --no-cfg keeps a user's own lintian configuration from changing the outcome. With
        // --fail-on none the tags do not decide the exit status; the verdict comes from the
        // printed lines below.
        runForStatus({QStringLiteral("lintian"), QStringLiteral("--no-cfg"), QStringLiteral("-E"),
                      QStringLiteral("--pedantic"), QStringLiteral("--display-level"),
                      QStringLiteral(">=pedantic"), QStringLiteral("--fail-on"),
                      QStringLiteral("none"), QStringLiteral("--suppress-tags"),
                      QStringLiteral("out-of-date-standards-version"), m_changes},
                     &report, 300000);
        // A tag line starts with its level, as in "W: project1: some-tag". Lines with other
        // letters, such as N: for notes and O: for overridden tags, are dropped.
        const QStringList findings
            = report.split(u'\n').filter(QRegularExpression(QStringLiteral("^[EWIPX]: ")));
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    void holdsItsCopyrightAndChangelog()
    {
        QFile copyright(m_root + QStringLiteral("/usr/share/doc/project1/copyright"));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(copyright.readAll());
        QVERIFY(text.startsWith(QStringLiteral(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(text.contains(QStringLiteral("\nFiles: *\n")));
        // The single space before "Permission" marks a continuation line of the License field, so
        // this shows that the licence text itself follows and not just its short name.
        QVERIFY(text.contains(QStringLiteral("\nLicense: MIT\n Permission is hereby granted")));

        QString changelog;
        // Without further options dpkg-parsechangelog describes only the newest entry, so the
        // Version and Maintainer compared below are those of the latest release.
        QCOMPARE(runForStatus({QStringLiteral("dpkg-parsechangelog"), QStringLiteral("-l"),
                               m_root + QStringLiteral("/usr/share/doc/project1/changelog.gz")},
                              &changelog),
                 0);
        // The package's version is the program's, and whoever signed the release maintains it.
        QVERIFY2(changelog.contains(QStringLiteral("\nVersion: " PROJECT_VERSION "\n")),
                 qPrintable(changelog));
        QString fields;
        // Asked for two fields, dpkg-deb prints each with its name in front; asked for one, as in
        // dependsOnWhatTheProgramLinks, it prints the bare value. The patterns below rely on the
        // names.
        QCOMPARE(runForStatus({QStringLiteral("dpkg-deb"), QStringLiteral("-f"), m_package,
                               QStringLiteral("Version"), QStringLiteral("Maintainer")},
                              &fields),
                 0);
        // MultilineOption lets ^ and $ match at every line. Without it ^ would match only at the
        // start of the output, where Version stands.
        const QString maintainer = QRegularExpression(QStringLiteral("^Maintainer: (.+)$"),
                                                      QRegularExpression::MultilineOption)
                                       .match(fields)
                                       .captured(1);
        QVERIFY2(fields.startsWith(QStringLiteral("Version: " PROJECT_VERSION "\n")),
                 qPrintable(fields));
        // captured(1) is empty when the pattern does not match, so a missing field is reported
        // here, before the value is searched for in the changelog.
        QVERIFY2(!maintainer.isEmpty(), qPrintable(fields));
        QVERIFY2(changelog.contains(QStringLiteral("\nMaintainer: ") + maintainer + u'\n'),
                 qPrintable(changelog));
    }

    void manualPageRenders()
    {
        const QString page = m_root + QStringLiteral("/usr/share/man/man1/Project1.1.gz");
        QVERIFY(QFile::exists(page));
        QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
        // A fixed width keeps the line breaks independent of the terminal the tests run in; the
        // check of the NAME section depends on them.
        plain.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        QString rendered;
        // -l reads the page from a file instead of searching the manual path, and cat as the pager
        // keeps man from waiting for a key.
        QCOMPARE(runForStatus({QStringLiteral("man"), QStringLiteral("--warnings"),
                               QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-P"),
                               QStringLiteral("cat"), QStringLiteral("-l"), page},
                              &rendered, 30000, plain),
                 0);
        // Rendered without a complaint, naming every option, variable and file.
        QVERIFY2(!rendered.contains(QStringLiteral("warning")), qPrintable(rendered));
        rendered.remove(QRegularExpression(QStringLiteral(".\b")));
        // The name and summary on one line, as set, not wrapped and justified.
        static const QRegularExpression nameLine(
            QStringLiteral("\nNAME\n +Project1 - \\S+( \\S+)*\n\n"));
        // The pattern allows one line between NAME and the blank line, with single spaces between
        // the words. "Project1 - one  two", padded by justification, would fail, and so would a
        // summary running on to a second line.
        QVERIFY2(rendered.contains(nameLine), qPrintable(rendered.left(300)));
        for (const char *text :
             {"NAME", "Project1 - ", "SYNOPSIS", "-iconic", "-maximized", "-display", "--help",
              "--version", "LC_ALL", "LC_TIME", "LANG", "DISPLAY", "WAYLAND_DISPLAY", "Xft.dpi",
              "locale.conf", "EXIT STATUS"})
            QVERIFY2(rendered.contains(QLatin1String(text)), text);
    }

    void iconIsTheSamePictureAtEverySize()
    {
        const QString icons = m_root + QStringLiteral("/usr/share/icons/hicolor/");
        // QImage does not report a file it cannot load; it stays null with size 0 x 0, which the
        // size checks below catch.
        const QImage small(icons + QStringLiteral("32x32/apps/Project1.png"));
        const QImage large(icons + QStringLiteral("48x48/apps/Project1.png"));
        QCOMPARE(small.size(), QSize(32, 32));
        QCOMPARE(large.size(), QSize(48, 48));
        // The large one brought down to 32 x 32 is the small one, but for its softer edges.
        const QImage scaled = large.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Both pictures are brought to the same format, so that colour and alpha values are
        // compared like with like.
        const QImage reference = small.convertToFormat(QImage::Format_ARGB32);
        qint64 difference = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb a = scaled.pixel(x, y), b = reference.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b))
                    + qAbs(qBlue(a) - qBlue(b)) + qAbs(qAlpha(a) - qAlpha(b));
            }
        // The mean over 1024 pixels of four channels, 4096 values, each differing by 0 to 255. A
        // sum of 40960 gives 10 and passes; the limit of 16 is reached at 65536. One pixel
        // differing fully in all channels adds only about 0.25, so soft edges pass while a
        // different picture adds up.
        const double perChannel = double(difference) / (32 * 32 * 4);
        QVERIFY2(perChannel < 16, qPrintable(QString::number(perChannel)));

        QFile svg(icons + QStringLiteral("scalable/apps/Project1.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        // The drawing is compared as text and not rendered, so xmlns has to be the first attribute
        // of the svg element.
        QVERIFY(drawing.contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
        QVERIFY(drawing.contains("viewBox=\"0 0 32 32\""));
    }

    void answersHelpAndVersionWithoutADisplay_data()
    {
        // Qt Test calls this slot to fill the table for the test of the same name, which then runs
        // once per row. Column names and types must match the QFETCH lines there.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("answer");
        // The test lets a dot match newlines as well, so --version may stand on any line after the
        // first.
        const QString usage = QStringLiteral("^Usage: Project1 .*\n.*--version");
        const QString version = QStringLiteral("^Project1 " PROJECT_VERSION "\n$");
        // An answer that cannot be written is a failure, said on standard error.
        const QString cannotWrite = QStringLiteral("^Project1: cannot write to standard output\n$");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false << usage;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false << version;
        // The request comes last, behind a flag and an option with a value, so the program has to
        // get past both and must not need the display named there.
        QTest::newRow("among the toolkit's options")
            << QStringList{QStringLiteral("-iconic"), QStringLiteral("-display"),
                           QStringLiteral(":4711"), QStringLiteral("--version")}
            << false << version;
        QTest::newRow("the first one counts")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--version")} << false << usage;
        QTest::newRow("--help onto a full disk")
            << QStringList{QStringLiteral("--help")} << true << cannotWrite;
        QTest::newRow("--version onto a full disk")
            << QStringList{QStringLiteral("--version")} << true << cannotWrite;
    }
    void answersHelpAndVersionWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fullDisk);
        QFETCH(QString, answer);
        // XDG_RUNTIME_DIR goes too, because a Wayland client without WAYLAND_DISPLAY still tries
        // the default socket in that directory.
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            bare.remove(QLatin1String(name));
        QProcess program;
        program.setProcessEnvironment(bare);
        // On Linux every write to /dev/full fails as if no space were left. QProcess captures
        // nothing of an output sent to a file, so out stays empty in these rows and the answer is
        // expected in err.
        if (fullDisk)
            program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(m_root + QStringLiteral("/usr/bin/Project1"), arguments);
        // This is also false when the program could not be started, so a missing or unusable
        // binary ends the test here.
        QVERIFY(program.waitForFinished(10000));
        // The exit code has a meaning only after a normal exit, so this comes before it is
        // compared.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitCode(), fullDisk ? 1 : 0);
        QVERIFY2((fullDisk ? out : err).isEmpty(), qPrintable(fullDisk ? out : err));
        const QString said = fullDisk ? err : out;
        QVERIFY2(QRegularExpression(answer, QRegularExpression::DotMatchesEverythingOption)
                     .match(said)
                     .hasMatch(),
                 qPrintable(said));
    }

    void holdsTheProgramItsEntryIconAndMetainfo()
    {
        for (const char *path :
             {"usr/bin/Project1", "usr/share/applications/org.project1.Project1.desktop",
              "usr/share/icons/hicolor/32x32/apps/Project1.png",
              "usr/share/icons/hicolor/48x48/apps/Project1.png",
              "usr/share/icons/hicolor/scalable/apps/Project1.svg",
              "usr/share/metainfo/org.project1.Project1.metainfo.xml",
              "usr/share/man/man1/Project1.1.gz", "usr/share/doc/project1/copyright",
              "usr/share/doc/project1/changelog.gz"})
            QVERIFY2(QFile::exists(m_root + u'/' + QLatin1String(path)), path);
        QString entry;
        QFile file(m_root
                   + QStringLiteral("/usr/share/applications/org.project1.Project1.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        entry = QString::fromUtf8(file.readAll());
        // The newlines on both sides make this a whole line; GenericName=Project1 would not count.
        QVERIFY(entry.contains(QStringLiteral("\nName=Project1\n")));
        // A name without directory or suffix is looked up in the icon theme, where the files under
        // hicolor named Project1 answer to it.
        QVERIFY(entry.contains(QStringLiteral("\nIcon=Project1\n")));
        // Desktops use this key to match a window to its entry by window class, the same class
        // installedProgramStarts searches for.
        QVERIFY(entry.contains(QStringLiteral("\nStartupWMClass=Project1\n")));
        QVERIFY(entry.contains(QStringLiteral("\nComment=")));
    }

    void validatorsPass()
    {
        QString log;
        QVERIFY2(
            runForStatus(
                {QStringLiteral("desktop-file-validate"),
                 m_root + QStringLiteral("/usr/share/applications/org.project1.Project1.desktop")},
                &log)
                == 0,
            qPrintable(log));
        // Pedantic too, and offline: no error, warning or note; only the pedantic hint that the
        // id, which is the desktop file's name, has capitals, and AppStream 0.16's note that it
        // does not know the developer element yet, which 1.0 asks for.
        const QString metainfo
            = m_root + QStringLiteral("/usr/share/metainfo/org.project1.Project1.metainfo.xml");
        QVERIFY2(runForStatus({QStringLiteral("appstreamcli"), QStringLiteral("validate"),
                               QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo},
                              &log)
                     == 0,
                 qPrintable(log));
        static const QRegularExpression olderNote(
            QStringLiteral("^I: [^ ]+ unknown-tag developer$"));
        // Lines with P:, the pedantic hints, are not collected and therefore pass.
        QStringList findings
            = log.split(u'\n').filter(QRegularExpression(QStringLiteral("^[EWI]: ")));
        // Only a line ending right after "unknown-tag developer" is dropped; the same note about
        // another element stays a finding.
        findings.removeIf([](const QString &line) { return olderNote.match(line).hasMatch(); });
        QVERIFY2(findings.isEmpty(), qPrintable(log));
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The top-level domain .invalid is reserved and never resolves, so an address using it
        // cannot be a real one.
        QVERIFY2(!file.readAll().contains(".invalid"), "a placeholder address");
    }

    void installedProgramStarts()
    {
        QProcess program;
        // Unlike the --help and --version runs, this one inherits the test's environment and with
        // it the display to open a window on.
        program.start(m_root + QStringLiteral("/usr/bin/Project1"));
        QVERIFY(program.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] {
                // --all demands that process id and class both match. By default xdotool accepts a
                // window meeting either, so one left by another process of that class would do.
                return !run({QStringLiteral("xdotool"), QStringLiteral("search"),
                             QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(program.processId()),
                             QStringLiteral("--class"), QStringLiteral("Project1")})
                            .trimmed()
                            .isEmpty();
            },
            10000));
        // terminate() sends SIGTERM on Unix. The code 0 expected below means the program has to
        // take the signal as a request to quit and end in order.
        program.terminate();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 0);
    }

private:
    // Owns everything the tests make: the build's results and the unpacked tree lie inside, and
    // the directory is removed when the test object is destroyed.
    QTemporaryDir m_work;
    QString m_package;
    QString m_changes;
    QString m_root;
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that the program would not link.
XSESSION_TEST_MAIN(TestPackage, 96)
#include "tst_package.moc"
