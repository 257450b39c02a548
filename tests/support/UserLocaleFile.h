// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace testsupport {

// The user's own locale file, locale.conf in the configuration folder the test's session gives:
// removed when this is made and again when it ends, so that a test leaves the next one none.
class UserLocaleFile
{
public:
    UserLocaleFile();
    ~UserLocaleFile();
    UserLocaleFile(const UserLocaleFile &) = delete;
    UserLocaleFile &operator=(const UserLocaleFile &) = delete;

    QString path() const { return m_path; }

private:
    const QString m_path;
};

} // namespace testsupport
