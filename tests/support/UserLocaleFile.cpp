// SPDX-License-Identifier: MIT
#include "UserLocaleFile.h"

#include <QFile>

namespace testsupport {

// The path is settled here, so a later change of XDG_CONFIG_HOME does not alter which file is
// removed.
UserLocaleFile::UserLocaleFile()
    : m_path(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf"))
{
    QFile::remove(m_path);
}

UserLocaleFile::~UserLocaleFile()
{
    QFile::remove(m_path);
}

} // namespace testsupport
