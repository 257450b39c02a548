// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// What the tests do to a watched file, each the way a program or a person does it. All return false
// when the operation could not be done.

// Written in place: opened, emptied, written and closed, as a shell's redirection does. The folder
// is made first where it is missing.
bool writeInPlace(const QString &path, const QByteArray &contents);
// Replaced as editors and localectl do: a new file written beside it and renamed over it.
bool renameOver(const QString &path, const QByteArray &contents);
// An empty folder, or a named pipe, put where the file was in one step, so that the path is never
// seen missing.
bool swapInFolder(const QString &path);
bool swapInFifo(const QString &path);
// Whatever is at the path removed, a folder with all it holds; true too when nothing was there.
bool removeAll(const QString &path);

} // namespace testsupport
