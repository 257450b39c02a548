// SPDX-License-Identifier: MIT
#pragma once

#include "LocaleNames.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace regional {

class PolledStamps;

// What a small regular file holds, read without ever blocking: anything that is not a regular file
// once opened (a named pipe, a device, a folder) holds nothing, and so does a file that is missing
// or unreadable. At most limit bytes are read.
QByteArray readSmallRegularFile(const QString &path, qsizetype limit = localeConfReadLimit);

// Watches files by their absolute paths for any change of what a path holds: written in place,
// replaced, created or removed, also when a folder on the way, or a link the way passes through,
// is removed, renamed, swapped or made again. Every folder the way passes through is watched, but
// only for names coming and going, never for writes; the file's own folder also for the closing
// of a file written there, which tells when a new file is complete. Writes to other files cost
// nothing, and events about other names a comparison of names, read at most every stormGapMs so
// that a storm of them costs little. A file whose writer has closed it, or that was renamed into
// place, is whole and reported at once; one still being written (written to, not yet closed, or
// just made and not yet closed) is reported once its writer closes it, or once nothing more has
// happened to it for writerQuietMs, so it is never read half-written.
//
// Where the kernel has no inotify instance or watch to give, the paths are checked every
// pollMs instead, and one line on standard error says so, once for the process.
class FileWatch : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        // A writer that keeps the file open and quiet longer than this is not waited for.
        int writerQuietMs = 2000;
        int pollMs = 2000;
    };

    explicit FileWatch(const QStringList &paths, QObject *parent = nullptr);
    // Other timings, or polling from the start, as a test asks.
    FileWatch(const QStringList &paths, Timing timing, bool poll, QObject *parent = nullptr);
    ~FileWatch() override;

    // Events are read at most this often; those that come in between wait in the kernel's queue,
    // where repeats of the same event are merged.
    static constexpr int stormGapMs = 25;
    // While a watched file is being written its close is what is waited for, and is read this
    // soon: writes to the watched files themselves wake the watch at most this often.
    static constexpr int writingGapMs = 1;

    // Whether the paths are checked now and then rather than watched.
    bool polls() const { return m_polled != nullptr; }

signals:
    // The file at paths[index] may hold something new and can be read now.
    void settled(int index);

private:
    // A folder the way to a file passes through, and the name in it that leads on.
    struct Step
    {
        int watch = -1;
        QByteArray name;
        // The folder and the name, the way the kernel finds them.
        QByteArray entry;
        // The name is the last one of the way: the file itself, or a link to it.
        bool last = false;
    };

    struct Watched
    {
        QString path;
        std::vector<Step> steps;
        // The file itself, once the way reaches it.
        int fileWatch = -1;
        bool writing = false;
        // Whole and to be reported once the events read in one go are handled.
        bool due = false;
        // A folder on the way has just been made, so what is found in it is new.
        bool freshFolder = false;
        // The file has just been made in its folder, and not yet closed by its maker.
        bool created = false;
        std::unique_ptr<QTimer> quiet;
    };

    void readEvents();
    void handle(int watch, uint32_t mask, const char *name, bool &rearm);
    void arm(Watched &watched);
    int addWatch(const QByteArray &path, uint32_t mask);
    void rearmAll(bool initial);
    void whole(Watched &watched);
    void beingWritten(Watched &watched);
    void reportDue();
    void startPolling();
    void poll();

    Timing m_timing;
    int m_fd = -1;
    // A watch the kernel would not give.
    bool m_watchRefused = false;
    std::unique_ptr<PolledStamps> m_polled;
    QTimer m_poll;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_gap;
    std::vector<Watched> m_watched;
    // What each watch is set to watch for, and the path it was set through.
    QHash<int, uint32_t> m_masks;
    QHash<int, uint32_t> m_roundMasks;
    QHash<int, QByteArray> m_roundPaths;
};

} // namespace regional
