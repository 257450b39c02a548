// SPDX-License-Identifier: MIT
#include "RuntimeDir.h"

#include <QFile>

namespace testsupport {

RuntimeDir::RuntimeDir()
{
    // The permissions are set only once the folder exists, and a failure of either step leaves
    // isValid() false.
    m_valid = m_dir.isValid()
        && QFile::setPermissions(m_dir.path(),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                     | QFileDevice::ExeOwner);
}

} // namespace testsupport
