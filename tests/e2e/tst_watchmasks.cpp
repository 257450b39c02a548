// SPDX-License-Identifier: MIT
// What the program asks the kernel to tell it about the user's locale file and the folders on the
// way to it, read from outside in /proc/<pid>/fdinfo: each folder on the way only for what can
// bring the next name into being or take it away, the file's own folder also for a finished
// write, and nothing anywhere for reads, so that no one's use of the files wakes the program
// for nothing, its own reads included.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

using namespace testsupport;

namespace {

// What each place is to the program.
enum Role { Way, FileFolder, File };

struct Place
{
    QString path;
    Role role;
};
using Places = QList<Place>;

// A folder on the way needs its names' comings and goings, and may be told of its own.
constexpr uint32_t wayNeeds = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t wayMay = wayNeeds | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
// The file's own folder may also be told of a file written and closed there.
constexpr uint32_t fileFolderMay = wayMay | IN_CLOSE_WRITE;
// The file is read by the program itself: a watch that told of reads would wake it for its own.
constexpr uint32_t reads = IN_ACCESS | IN_OPEN | IN_CLOSE_NOWRITE;

// A watched inode as fdinfo names it: the device in the kernel's own encoding, and the inode.
using Inode = std::pair<quint64, quint64>;

// Every inotify watch of the process, across all its inotify descriptors, and its mask; an inode
// watched by several descriptors has the union.
QMap<Inode, uint32_t> watchesOf(qint64 pid)
{
    QMap<Inode, uint32_t> watches;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    static const QRegularExpression line(
        QStringLiteral("^inotify wd:[0-9a-f]+ ino:([0-9a-f]+) sdev:([0-9a-f]+) mask:([0-9a-f]+)"));
    const QStringList entries = QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : entries) {
        char target[64] = {};
        const ssize_t length
            = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target - 1);
        if (length <= 0 || std::strcmp(target, "anon_inode:inotify") != 0)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromLatin1(info.readAll()).split(u'\n');
        for (const QString &text : lines) {
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch())
                continue;
            const Inode inode{match.captured(2).toULongLong(nullptr, 16),
                              match.captured(1).toULongLong(nullptr, 16)};
            watches[inode] |= uint32_t(match.captured(3).toUInt(nullptr, 16));
        }
    }
    return watches;
}

// The path's inode as fdinfo names it, the name itself not followed; nothing when it is missing.
std::optional<Inode> inodeOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // The kernel prints its own device number: the minor number in the low twenty bits.
    return Inode{(quint64(major(status.st_dev)) << 20) | minor(status.st_dev),
                 quint64(status.st_ino)};
}

// Every folder from the root down to the path, the path itself included.
QStringList foldersDownTo(const QString &path)
{
    QStringList folders{QStringLiteral("/")};
    QString at;
    const QStringList names = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        at += u'/' + name;
        folders.append(at);
    }
    return folders;
}

// What is wrong with the watches on the places given; empty when nothing is.
QString wrongWatches(qint64 pid, const Places &places)
{
    const QMap<Inode, uint32_t> watches = watchesOf(pid);
    QStringList wrong;
    for (const auto &[path, role] : places) {
        const std::optional<Inode> inode = inodeOf(path);
        if (!inode) {
            wrong.append(QStringLiteral("%1 is missing").arg(path));
            continue;
        }
        const auto watch = watches.constFind(*inode);
        if (watch == watches.cend()) {
            wrong.append(QStringLiteral("%1 is not watched").arg(path));
            continue;
        }
        const uint32_t mask = *watch & IN_ALL_EVENTS;
        const uint32_t may = role == Way ? wayMay : role == FileFolder ? fileFolderMay : ~reads;
        const uint32_t needs = role == File ? uint32_t(IN_CLOSE_WRITE) : wayNeeds;
        if ((mask & ~may) || (mask & needs) != needs)
            wrong.append(QStringLiteral("%1 watched for 0x%2: 0x%3 at most, 0x%4 at least")
                             .arg(path)
                             .arg(mask, 0, 16)
                             .arg(may & IN_ALL_EVENTS, 0, 16)
                             .arg(needs, 0, 16));
    }
    return wrong.join(u"; ");
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

} // namespace

class TestWatchMasks : public QObject
{
    Q_OBJECT

private slots:
    // Each row lays out the user's configuration folder under the test's own folder, and names
    // the places on the way to its locale file, relative to that folder, with what each is to the
    // program. The folders above the test's own folder are all on the way.
    void foldersOnTheWayAreWatchedForNamesOnly_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("link"); // where config/locale.conf leads, if a link
        QTest::addColumn<Places>("places");
        // The way down to the test's folder ends at "." and goes on from there.
        QTest::newRow("the file in place") << QStringList{QStringLiteral("config")}
                                           << QStringLiteral("config/locale.conf") << QString()
                                           << Places{{QStringLiteral("."), Way},
                                                     {QStringLiteral("config"), FileFolder},
                                                     {QStringLiteral("config/locale.conf"), File}};
        QTest::newRow("no file yet")
            << QStringList{QStringLiteral("config")} << QString() << QString()
            << Places{{QStringLiteral("."), Way}, {QStringLiteral("config"), FileFolder}};
        QTest::newRow("no folder yet")
            << QStringList{} << QString() << QString() << Places{{QStringLiteral("."), Way}};
        QTest::newRow("a link to a file in a folder beside")
            << QStringList{QStringLiteral("config"), QStringLiteral("elsewhere")}
            << QStringLiteral("elsewhere/locale.conf") << QStringLiteral("../elsewhere/locale.conf")
            << Places{{QStringLiteral("."), Way},
                      {QStringLiteral("config"), Way},
                      {QStringLiteral("elsewhere"), FileFolder},
                      {QStringLiteral("elsewhere/locale.conf"), File}};
    }
    void foldersOnTheWayAreWatchedForNamesOnly()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, file);
        QFETCH(QString, link);
        QFETCH(Places, places);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        for (const QString &folder : std::as_const(folders))
            QVERIFY(root.mkpath(folder));
        if (!file.isEmpty())
            QVERIFY(writeFile(root.filePath(file), "LANG=en_US.UTF-8\n"));
        if (!link.isEmpty())
            QVERIFY(QFile::link(link, root.filePath(QStringLiteral("config/locale.conf"))));
        Program program({}, environment(root.filePath(QStringLiteral("config"))));
        QVERIFY(program.start());
        const Places expected = withTheWayDown(root, places);
        QString wrong;
        const bool right = QTest::qWaitFor(
            [&] { return (wrong = wrongWatches(program.pid(), expected)).isEmpty(); }, 3000);
        QVERIFY2(right, qPrintable(wrong));
    }

    // The file's folder becomes a folder on the way when the file is replaced by a link into
    // another: what it was watched for as the file's folder is taken back.
    void aFolderThatBecomesOneOnTheWayIsWatchedForLess()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("config")));
        QVERIFY(root.mkpath(QStringLiteral("elsewhere")));
        const QString file = root.filePath(QStringLiteral("config/locale.conf"));
        QVERIFY(writeFile(file, "LANG=en_US.UTF-8\n"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("elsewhere/locale.conf")),
                          "LANG=fi_FI.UTF-8\n"));
        Program program({}, environment(root.filePath(QStringLiteral("config"))));
        QVERIFY(program.start());
        QString wrong;
        const Places before = withTheWayDown(
            root,
            {{QStringLiteral("config"), FileFolder}, {QStringLiteral("config/locale.conf"), File}});
        QVERIFY2(QTest::qWaitFor(
                     [&] { return (wrong = wrongWatches(program.pid(), before)).isEmpty(); }, 3000),
                 qPrintable(wrong));

        // A link renamed over the file, as a settings tool that keeps the file elsewhere does.
        const QString newLink = file + QStringLiteral(".new");
        QVERIFY(QFile::link(QStringLiteral("../elsewhere/locale.conf"), newLink));
        QVERIFY(
            std::rename(QFile::encodeName(newLink).constData(), QFile::encodeName(file).constData())
            == 0);
        // The program has followed the link once the file it leads to shows.
        const QString finnish = QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$");
        QVERIFY2(program.titleMatches(finnish, 3000), qPrintable(program.title()));
        const Places after = withTheWayDown(root,
                                            {{QStringLiteral("config"), Way},
                                             {QStringLiteral("elsewhere"), FileFolder},
                                             {QStringLiteral("elsewhere/locale.conf"), File}});
        QVERIFY2(QTest::qWaitFor(
                     [&] { return (wrong = wrongWatches(program.pid(), after)).isEmpty(); }, 3000),
                 qPrintable(wrong));
    }

private:
    static QProcessEnvironment environment(const QString &configHome)
    {
        return environmentWith({{QStringLiteral("XDG_CONFIG_HOME"), configHome},
                                {QStringLiteral("LC_ALL"), {}},
                                {QStringLiteral("LC_TIME"), {}},
                                {QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")}});
    }

    // The places given, relative to the test's folder, after every folder down to it.
    static Places withTheWayDown(const QDir &root, const Places &places)
    {
        Places all;
        const QStringList down = foldersDownTo(root.path());
        for (qsizetype i = 0; i + 1 < down.size(); ++i)
            all.append({down.at(i), Way});
        for (const auto &[place, role] : places)
            all.append({QDir::cleanPath(root.filePath(place)), role});
        return all;
    }
};

XSESSION_TEST_MAIN(TestWatchMasks, 96)
#include "tst_watchmasks.moc"
