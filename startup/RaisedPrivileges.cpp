// SPDX-License-Identifier: MIT
#include "RaisedPrivileges.h"

#include <sys/auxv.h>

namespace startup {

bool startedWithRaisedPrivileges()
{
    return ::getauxval(AT_SECURE) != 0;
}

} // namespace startup
