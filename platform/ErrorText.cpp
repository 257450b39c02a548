// SPDX-License-Identifier: MIT
#include "ErrorText.h"

namespace platform {

QString errorBoxText(const QString &message)
{
    // The empty check comes first because back() requires at least one character.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace platform
