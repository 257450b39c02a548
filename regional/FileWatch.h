// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace regional {

// What a small regular file holds, read without ever blocking: anything that is not a regular file
// once opened (a named pipe, a device, a folder) holds nothing, and so does a file that is missing
// or unreadable. At most limit bytes are read.
QByteArray readSmallRegularFile(const QString &path, qsizetype limit = 64 * 1024);

// Watches files by their absolute paths for any change of what a path holds: written in place,
// replaced, created or removed, also when the folders on the way come and go. Only events that name
// one of the files, or a folder on the way to it, count; everything else written beside them costs
// a comparison of names. A file is reported once it is quiet: no writer holds it open and nothing
// has happened to it for a moment, so it is never read half-written.
class FileWatch : public QObject
{
    Q_OBJECT

public:
    explicit FileWatch(const QStringList &paths, QObject *parent = nullptr);
    ~FileWatch() override;

    static constexpr int quietMs = 100;
    // A writer that keeps the file open longer than this is not waited for.
    static constexpr int writerMs = 2000;

signals:
    // The file at paths[index] may hold something new and can be read now.
    void settled(int index);

private:
    struct Watched
    {
        QString path;
        // The nearest folder on the way that exists, and the name below it that leads on.
        int folderWatch = -1;
        QByteArray nameBelow;
        bool folderIsParent = false;
        int fileWatch = -1;
        bool writing = false;
        std::unique_ptr<QTimer> quiet;
    };

    void readEvents();
    void arm(Watched &watched);
    void touched(Watched &watched, bool writing);
    void dropUnusedWatches(const QList<int> &before);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<Watched> m_watched;
};

} // namespace regional
