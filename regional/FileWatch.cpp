// SPDX-License-Identifier: MIT
#include "FileWatch.h"

#include "PolledStamps.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include "platform/ApplicationTitle.h"
#include "platform/Translation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace regional {

namespace {

// A folder on the way: only what can bring the next name into being or take it away. The paths
// given are free of links, so a link that has taken a folder's place is not followed.
constexpr uint32_t wayEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
    | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
// The file's own folder: a new file there is complete once its writer closes it, which may be
// before the file itself can be watched.
constexpr uint32_t lastFolderEvents = wayEvents | IN_CLOSE_WRITE;
constexpr uint32_t fileEvents
    = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
constexpr uint32_t goneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// As the kernel does, so that a loop of links ends.
constexpr int maxLinks = 40;
// The kernel's queue holds 16384 events by default; this reads them all in one go.
constexpr int maxPortions = 256;

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray &folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    return slash > 0 ? folder.left(slash) : QByteArrayLiteral("/");
}

// A regular file that has just been made, not a second name for one that was there before: its
// maker may still be writing it.
bool isNewRegularFile(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_nlink == 1;
}

// A file made without a name (O_TMPFILE) and linked in under the watched one, as QSaveFile and
// others make a new file whole in one step, is closed after it has its name; the kernel tells of
// the close by the name the file had before, "#" and its inode number.
bool isClosedUnnamed(const char *name, const QByteArray &entry)
{
    if (name[0] != '#')
        return false;
    bool ok = false;
    const qulonglong inode = QByteArray(name + 1).toULongLong(&ok);
    struct stat status;
    return ok && ::lstat(entry.constData(), &status) == 0 && status.st_ino == inode;
}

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
    : FileWatch(paths, Timing(), false, parent)
{ }

FileWatch::FileWatch(const QStringList &paths, Timing timing, bool poll, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_fd(poll ? -1 : ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    m_watched.resize(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Watched &watched = m_watched[size_t(i)];
        watched.path = QDir::cleanPath(paths.at(i));
        watched.quiet = std::make_unique<QTimer>();
        watched.quiet->setSingleShot(true);
        connect(watched.quiet.get(), &QTimer::timeout, this, [this, i] {
            m_watched[size_t(i)].writing = false;
            emit settled(int(i));
        });
    }
    if (m_fd >= 0)
        rearmAll(true);
    if (m_fd < 0 || m_watchRefused) {
        startPolling();
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileWatch::readEvents);
    m_gap.setSingleShot(true);
    // Precise: a millisecond's gap is not rounded up to a coarse timer's grain.
    m_gap.setTimerType(Qt::PreciseTimer);
    connect(&m_gap, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWatch::addWatch(const QByteArray &path, uint32_t mask)
{
    // Added to what the watch already has, so that no event another path needs is missed while
    // the watches are set again; what is no longer needed is taken away at the end.
    const int watch = ::inotify_add_watch(m_fd, path.constData(), mask | IN_MASK_ADD);
    if (watch < 0) {
        // The user's watches are all taken, or the kernel has no memory for another.
        if (errno == ENOSPC || errno == ENOMEM)
            m_watchRefused = true;
        return -1;
    }
    m_roundMasks[watch] |= mask;
    m_roundPaths[watch] = path;
    return watch;
}

void FileWatch::arm(Watched &watched)
{
    watched.steps.clear();
    watched.fileWatch = -1;
    watched.freshFolder = false;
    watched.created = false;
    if (!QDir::isAbsolutePath(watched.path))
        return;
    // The way is walked as the kernel walks it, one name at a time, each folder watched before
    // the name in it is looked at, so that a change after the look is seen. A link's target takes
    // the place of its name.
    std::vector<QByteArray> ahead; // the next name last
    const auto goOn = [&ahead](const QByteArray &path) {
        const QList<QByteArray> names = path.split('/');
        for (auto name = names.crbegin(); name != names.crend(); ++name)
            if (!name->isEmpty() && *name != ".")
                ahead.push_back(*name);
    };
    goOn(QFile::encodeName(watched.path));
    QByteArray folder = QByteArrayLiteral("/");
    int links = 0;
    while (!ahead.empty()) {
        const QByteArray name = ahead.back();
        ahead.pop_back();
        if (name == "..") {
            folder = parentOf(folder);
            continue;
        }
        const QByteArray entry = joined(folder, name);
        Step step{addWatch(folder, wayEvents), name, entry, false};
        struct stat status;
        const bool exists = ::lstat(entry.constData(), &status) == 0;
        if (exists && S_ISLNK(status.st_mode) && links < maxLinks) {
            ++links;
            watched.steps.push_back(step);
            char target[PATH_MAX];
            const ssize_t length = ::readlink(entry.constData(), target, sizeof target);
            if (length <= 0 || size_t(length) >= sizeof target)
                return;
            const QByteArray link(target, length);
            if (link.startsWith('/'))
                folder = QByteArrayLiteral("/");
            goOn(link);
            continue;
        }
        if (ahead.empty()) {
            step.last = true;
            if (step.watch >= 0)
                addWatch(folder, lastFolderEvents);
            watched.steps.push_back(step);
            if (exists)
                watched.fileWatch = addWatch(entry, fileEvents);
            return;
        }
        watched.steps.push_back(step);
        if (!exists || !S_ISDIR(status.st_mode))
            return;
        folder = entry;
    }
}

void FileWatch::rearmAll(bool initial)
{
    m_roundMasks.clear();
    m_roundPaths.clear();
    for (Watched &watched : m_watched) {
        const auto lastFolder = [&watched] {
            return watched.steps.empty() || !watched.steps.back().last ? -1
                                                                       : watched.steps.back().watch;
        };
        const int lastFolderBefore = lastFolder();
        const bool fresh = watched.freshFolder;
        const bool created = watched.created;
        arm(watched);
        // A file new to the watch, made in its folder and not yet closed, or found in a folder
        // new to the watch, may have been written before it could be watched, and its writer may
        // still be at it: its close, or a quiet time, is waited for. A folder that was there
        // before, moved or linked in, holds what it held.
        if (initial || watched.fileWatch < 0 || !isNewRegularFile(watched.steps.back().entry))
            continue;
        if (created || (fresh && lastFolder() != lastFolderBefore))
            beingWritten(watched);
    }
    // Watches set for more than they need now are narrowed, and those no longer needed dropped.
    for (auto watch = m_masks.cbegin(); watch != m_masks.cend(); ++watch) {
        const auto now = m_roundMasks.constFind(watch.key());
        if (now == m_roundMasks.cend()) {
            ::inotify_rm_watch(m_fd, watch.key());
        } else if (watch.value() & ~*now & IN_ALL_EVENTS) {
            const int again
                = ::inotify_add_watch(m_fd, m_roundPaths.value(watch.key()).constData(), *now);
            // The path has meanwhile come to name something else, whose change is on its way.
            if (again >= 0 && again != watch.key() && !m_roundMasks.contains(again))
                ::inotify_rm_watch(m_fd, again);
        }
    }
    m_masks = m_roundMasks;
}

void FileWatch::whole(Watched &watched)
{
    watched.writing = false;
    watched.created = false;
    watched.quiet->stop();
    watched.due = true;
}

void FileWatch::beingWritten(Watched &watched)
{
    watched.writing = true;
    watched.due = false;
    watched.quiet->start(m_timing.writerQuietMs);
}

void FileWatch::reportDue()
{
    for (size_t i = 0; i < m_watched.size(); ++i) {
        if (std::exchange(m_watched[i].due, false))
            emit settled(int(i));
    }
}

void FileWatch::startPolling()
{
    static std::atomic<bool> told = false;
    if (!told.exchange(true)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(platform::applicationTitle()),
                     qPrintable(platform::translated("Regional",
                                                     "no inotify watch to be had; the locale files "
                                                     "are checked every %1 seconds instead")
                                    .arg(m_timing.pollMs / 1000.0)));
        std::fflush(stderr);
    }
    delete m_notifier;
    m_notifier = nullptr;
    m_gap.stop();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_polled = std::make_unique<PolledStamps>(qsizetype(m_watched.size()));
    poll();
    connect(&m_poll, &QTimer::timeout, this, &FileWatch::poll);
    m_poll.start(m_timing.pollMs);
}

void FileWatch::poll()
{
    std::vector<PolledStamps::Stamp> now;
    now.reserve(m_watched.size());
    for (const Watched &watched : m_watched)
        now.push_back(PolledStamps::Stamp::of(QFile::encodeName(watched.path)));
    for (const int index : m_polled->check(now))
        emit settled(index);
}

void FileWatch::handle(int watch, uint32_t mask, const char *name, bool &rearm)
{
    for (Watched &watched : m_watched) {
        if (watch == watched.fileWatch) {
            if (mask & goneEvents) {
                rearm = true;
                whole(watched);
            } else if (mask & IN_CLOSE_WRITE) {
                whole(watched);
            } else if (mask & IN_MODIFY) {
                beingWritten(watched);
            } else if ((mask & IN_ATTRIB) && !watched.writing) {
                // Its permissions or its links: something to read again.
                whole(watched);
            }
            continue;
        }
        for (const Step &step : watched.steps) {
            if (step.watch != watch)
                continue;
            if (name && step.last && watched.created && (mask & IN_CLOSE_WRITE)
                && isClosedUnnamed(name, step.entry)) {
                whole(watched);
                break;
            }
            if (!name) {
                // The folder itself has gone or moved.
                rearm = true;
                whole(watched);
                break;
            }
            // The name comes first: most events in a folder are about other names.
            if (step.name != name)
                continue;
            if (step.last && (mask & IN_CLOSE_WRITE)) {
                whole(watched);
            } else {
                rearm = true;
                if ((mask & IN_CREATE) && (mask & IN_ISDIR))
                    watched.freshFolder = true;
                whole(watched);
                // Made in its folder: whole once its maker closes it.
                if (step.last && (mask & IN_CREATE))
                    watched.created = true;
            }
            break;
        }
    }
}

void FileWatch::readEvents()
{
    alignas(struct inotify_event) char buffer[4096];
    bool rearm = false;
    for (int portion = 0; portion < maxPortions; ++portion) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost, a writer's close among them perhaps.
                rearm = true;
                for (Watched &watched : m_watched)
                    beingWritten(watched);
                continue;
            }
            handle(event->wd, event->mask, event->len > 0 ? event->name : nullptr, rearm);
        }
    }
    if (rearm)
        rearmAll(false);
    reportDue();
    if (m_watchRefused) {
        startPolling();
        return;
    }
    // What comes in the meantime waits in the kernel's queue, so that a storm wakes the program
    // a few times a second, not once an event.
    m_notifier->setEnabled(false);
    const bool writing = std::any_of(m_watched.cbegin(), m_watched.cend(),
                                     [](const Watched &watched) { return watched.writing; });
    m_gap.start(writing ? writingGapMs : stormGapMs);
}

} // namespace regional
