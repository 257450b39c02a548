// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace testsupport {

// A screen reader's view of the accessibility bus, through the library screen readers
// use (pyatspi, tests/support/screen_reader.py, run as a process of its own). Like a reader, it
// listens to every object, window and focus event from the moment it starts, so that programs send
// them.
class ScreenReader
{
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // Starts it on the session bus this process has now; false when it did not come up.
    bool start();
    QString standardError() { return QString::fromUtf8(m_process.readAllStandardError()); }

    // The accessible tree of the application of that process, empty while it has none: each node
    // with its path, role, name, description, states, text (where it has text) and children.
    QJsonObject tree(qint64 pid);
    // The events received since the last call: each with its type, detail1 and detail2, and its
    // source's pid, path, role and name.
    QJsonArray takeEvents();
    // The object that last took the focus, empty before any did: its path, role, name, states
    // and extents (x, y, width and height on the screen), its parent's role and name, and where
    // it is a table's cell that tells them, the names of its column's headers.
    QJsonObject focus();

    // The first node of the tree, depth first, with that role; empty when none has it.
    static QJsonObject find(const QJsonObject &tree, const QString &role);

private:
    QJsonObject request(const QJsonObject &request);

    QProcess m_process;
};

} // namespace testsupport
