// SPDX-License-Identifier: MIT
#include "FileWatch.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regional {

namespace {

constexpr uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY
    | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t fileEvents
    = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t pathChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

} // namespace

QByteArray readSmallRegularFile(const QString &path, qsizetype limit)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        contents.resize(limit);
        qsizetype filled = 0;
        while (filled < limit) {
            const ssize_t got = ::read(fd, contents.data() + filled, size_t(limit - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        contents.truncate(filled);
    }
    ::close(fd);
    return contents;
}

FileWatch::FileWatch(const QStringList &paths, QObject *parent)
    : QObject(parent)
    , m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    m_watched.resize(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Watched &watched = m_watched[size_t(i)];
        watched.path = QDir::cleanPath(paths.at(i));
        watched.quiet = std::make_unique<QTimer>();
        watched.quiet->setSingleShot(true);
        connect(watched.quiet.get(), &QTimer::timeout, this, [this, i] { emit settled(int(i)); });
    }
    if (m_fd < 0)
        return;
    for (Watched &watched : m_watched)
        arm(watched);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileWatch::readEvents);
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileWatch::arm(Watched &watched)
{
    watched.folderWatch = -1;
    watched.fileWatch = -1;
    if (!QDir::isAbsolutePath(watched.path))
        return;
    // The file itself, followed through a link, for writes to it wherever it lives.
    watched.fileWatch
        = ::inotify_add_watch(m_fd, QFile::encodeName(watched.path).constData(), fileEvents);
    // Its folder, or the nearest one on the way that exists, for the path's coming and going. Each
    // step goes one folder up an absolute path, so the walk ends at the root at the latest.
    QString below = watched.path;
    while (below != u"/") {
        const qsizetype slash = below.lastIndexOf(u'/');
        const QString folder = slash > 0 ? below.left(slash) : QStringLiteral("/");
        const int watch
            = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), folderEvents);
        if (watch >= 0) {
            watched.folderWatch = watch;
            watched.nameBelow = QFile::encodeName(below.mid(slash + 1));
            watched.folderIsParent = below == watched.path;
            return;
        }
        below = folder;
    }
}

void FileWatch::dropUnusedWatches(const QList<int> &before)
{
    for (const int watch : before) {
        bool used = false;
        for (const Watched &watched : m_watched)
            used = used || watched.folderWatch == watch || watched.fileWatch == watch;
        if (!used)
            ::inotify_rm_watch(m_fd, watch);
    }
}

void FileWatch::touched(Watched &watched, bool writing)
{
    watched.writing = writing;
    watched.quiet->start(writing ? writerMs : quietMs);
}

void FileWatch::readEvents()
{
    alignas(struct inotify_event) char buffer[16 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
    bool rearm = false;
    // A storm of events is taken in portions, so that the clock goes on ticking in between.
    for (int portion = 0; portion < 64; ++portion) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            const bool overflow = event->mask & IN_Q_OVERFLOW;
            for (Watched &watched : m_watched) {
                bool ours = overflow || event->wd == watched.fileWatch;
                if (!ours && event->wd == watched.folderWatch) {
                    // The name filter comes first: most events in a folder are about other files.
                    ours = event->len == 0 ? (event->mask & pathChanges) != 0
                                           : watched.nameBelow == event->name;
                }
                if (!ours)
                    continue;
                const bool aboutTheFile = overflow || event->wd == watched.fileWatch
                    || (watched.folderIsParent && event->len > 0);
                rearm = rearm || (event->mask & pathChanges) || overflow || !aboutTheFile;
                bool writing = false;
                if (aboutTheFile && !(event->mask & IN_ISDIR)) {
                    if (event->mask & IN_MODIFY)
                        writing = true;
                    else if (!(event->mask & IN_CLOSE_WRITE) && !(event->mask & pathChanges))
                        writing = watched.writing;
                }
                touched(watched, writing);
            }
        }
    }
    if (rearm) {
        QList<int> before;
        for (Watched &watched : m_watched) {
            before << watched.folderWatch << watched.fileWatch;
            const int parentBefore = watched.folderIsParent ? watched.folderWatch : -1;
            arm(watched);
            // A file already there in a folder new to the watch was made before it could be
            // watched: its writer may still be at it unseen, so it is waited for as for a writer.
            if (watched.folderIsParent && watched.folderWatch != parentBefore
                && watched.fileWatch >= 0)
                touched(watched, true);
        }
        dropUnusedWatches(before);
    }
}

} // namespace regional
