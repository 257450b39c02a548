// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder that only its owner may enter, as a session's XDG_RUNTIME_DIR must be, for a
// compositor and its clients; removed with this object.
class RuntimeDir
{
public:
    RuntimeDir();

    // Whether the folder was made, and made private.
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace testsupport
