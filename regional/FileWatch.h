// SPDX-License-Identifier: MIT
#pragma once

#include "LocaleNames.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace regional {

// What a small regular file holds, read without ever blocking: anything that is not a regular file
// once opened (a named pipe, a device, a folder) holds nothing, and so does a file that is missing
// or unreadable. At most limit bytes are read.
QByteArray readSmallRegularFile(const QString &path, qsizetype limit = localeConfReadLimit);

enum class Writer { None, Some, Unknown };

// Whether some process holds the file open for writing, asked of the kernel: it refuses a read
// lease on a file open for writing anywhere. Only the file's owner may take a lease, and not on
// every file system; elsewhere it cannot be known.
Writer writerOf(const QByteArray &path);

// Watches files by their absolute paths for any change of what a path holds: written in place,
// replaced, created or removed, also when a folder on the way, or a link the way passes through,
// is removed, renamed, swapped or made again. Every folder the way passes through is watched, but
// only for names coming and going, never for writes; the file's own folder also for the closing
// of a file written there, which tells when a new file is complete. Writes to other files cost
// nothing, and events about other names a comparison of names, read at most every stormGapMs so
// that a storm of them costs little. A file is reported once it is quiet: no writer holds it open
// and nothing has happened to it for a moment, so it is never read half-written.
class FileWatch : public QObject
{
    Q_OBJECT

public:
    using WriterCheck = std::function<Writer(const QByteArray &path)>;

    explicit FileWatch(const QStringList &paths, QObject *parent = nullptr);
    // Asking another than the kernel whether a writer holds a file open, as a test does.
    FileWatch(const QStringList &paths, WriterCheck writerCheck, QObject *parent = nullptr);
    ~FileWatch() override;

    static constexpr int quietMs = 100;
    // A writer that keeps the file open longer than this is not waited for.
    static constexpr int writerMs = 2000;
    // Events are read at most this often; those that come in between wait in the kernel's queue,
    // where repeats of the same event are merged.
    static constexpr int stormGapMs = 25;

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
        // A folder on the way has just been made, so what is found in it is new.
        bool freshFolder = false;
        // The file has just been made in its folder.
        bool created = false;
        // The kernel said a writer held the new file open. It tells of a writer's close a moment
        // before it lets go of the file, so the close may already have been read; the writer is
        // asked after again each quiet time until it has gone or writerDeadline has passed.
        bool askWriter = false;
        QDeadlineTimer writerDeadline;
        std::unique_ptr<QTimer> quiet;
    };

    void readEvents();
    void handle(int watch, uint32_t mask, const char *name, bool &rearm);
    void arm(Watched &watched);
    int addWatch(const QByteArray &path, uint32_t mask);
    void rearmAll(bool initial);
    void touched(Watched &watched, bool writing);
    void waitForWriter(Watched &watched);
    void quietOver(int index);

    WriterCheck m_writerCheck;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_gap;
    std::vector<Watched> m_watched;
    // What each watch is set to watch for, and the path it was set through.
    QHash<int, uint32_t> m_masks;
    QHash<int, uint32_t> m_roundMasks;
    QHash<int, QByteArray> m_roundPaths;
};

} // namespace regional
