// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace platform {

// The locale that decides the user's time formats, as the environment names it: LC_ALL, else
// LC_TIME, else LANG. Empty when none is set.
QString timeLocaleName(const QProcessEnvironment &environment);

// The locale a locale.conf file (KEY=VALUE lines, as systemd writes them) names for time formats:
// LC_TIME, else LANG. Empty when it names neither.
QString timeLocaleNameInConf(const QByteArray &contents);

// The locale of that name, or nothing when the name is one the toolkit's locale data does not know.
// No name at all means the C locale, as it does for the C library.
std::optional<QLocale> localeNamed(const QString &name);

} // namespace platform
