// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace regional {

// The locale that decides the user's time formats, as the environment names it: LC_ALL, else
// LC_TIME, else LANG. Empty when none is set.
QString timeLocaleName(const QProcessEnvironment &environment);

// The locale a locale.conf file (KEY=VALUE lines, as systemd writes them) names for time formats:
// LC_TIME, else LANG. Empty when it names neither. A value that cannot be a locale name (control
// characters, a path, quotes left inside, not UTF-8) counts as not set, as systemd has it.
QString timeLocaleNameInConf(const QByteArray &contents);

// The same for a list of KEY=VALUE entries, as systemd's locale service announces them. An entry
// that is not such an assignment is passed over.
QString timeLocaleNameInAssignments(const QStringList &assignments);

// The locale of that name, or nothing when the name is one the toolkit's locale data does not know.
// No name at all means the C locale, as it does for the C library.
std::optional<QLocale> localeNamed(const QString &name);

// The locale files that may hold the user's regional settings, the user's first: locale.conf in
// the user's configuration folder, then /etc/locale.conf. The user's is left out when neither
// XDG_CONFIG_HOME nor HOME names an absolute folder; a relative XDG_CONFIG_HOME is ignored, as the
// XDG base-directory rules say.
QStringList localeConfFiles(const QProcessEnvironment &environment);

} // namespace regional
