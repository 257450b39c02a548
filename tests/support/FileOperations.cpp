// SPDX-License-Identifier: MIT
#include "FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace testsupport {

namespace {

// Exchanges the path with a new thing made beside it by make, then removes the old file.
template<typename Make> bool swapIn(const QString &path, Make make)
{
    const QString beside = path + QStringLiteral(".new");
    const QByteArray newName = QFile::encodeName(beside);
    if (!make(newName.constData()))
        return false;
    if (::renameat2(AT_FDCWD, newName.constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                    RENAME_EXCHANGE)
        != 0)
        return false;
    return removeAll(beside);
}

} // namespace

bool writeInPlace(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path())
        && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

bool renameOver(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()
        && file.commit();
}

bool swapInFolder(const QString &path)
{
    return swapIn(path, [](const char *name) { return ::mkdir(name, 0755) == 0; });
}

bool swapInFifo(const QString &path)
{
    return swapIn(path, [](const char *name) { return ::mkfifo(name, 0644) == 0; });
}

bool removeAll(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    // A named pipe or a link as much as a file; a dangling link does not exist, but is there.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

} // namespace testsupport
