// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The locale of the user's messages, as the C library chooses it: LC_ALL, else LC_MESSAGES, else
// LANG, the first that is set and not empty; empty when none is.
QByteArray messagesLocaleName(const QByteArray &lcAll, const QByteArray &lcMessages,
                              const QByteArray &lang);

// The program's own text in the language of the user's messages, from the translations built
// into it; the English source where there is none. Usable before the application object exists,
// for --help and the failures of start-up. The translation is loaded at the first call.
QString translated(const char *context, const char *sourceText);

} // namespace platform
