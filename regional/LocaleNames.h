// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace regional {

// The locale that decides the user's time formats, as the environment names it: LC_ALL, else
// LC_TIME, else LANG. Empty when none is set.
QString timeLocaleName(const QProcessEnvironment &environment);

// A locale.conf file is read whole up to this many bytes, far beyond any real one. A reader asks
// for one byte more (localeConfReadLimit), so that a file that goes on past the bound is told
// from one that ends there.
constexpr qsizetype localeConfBound = 1024 * 1024;
constexpr qsizetype localeConfReadLimit = localeConfBound + 1;

// The locale a locale.conf file names for time formats: LC_TIME, else LANG, the last assignment
// of each counting. Empty when it names neither. The file is read as systemd reads it: KEY=VALUE
// entries, a value in single or double quotes or with backslash escapes, a backslash at a line's
// end continuing it, lines starting with # or ; as comments, and nothing from a NUL byte on. A key
// is taken as it stands, so "export LANG" and a byte-order mark before the first key name no key
// of ours. A value that cannot be a locale name (control characters, a path, quotes left inside,
// not UTF-8) counts as not set, as systemd has it. Contents longer than bound were cut there: the
// bytes past it are not read, and the entry the bound cuts through is ignored.
QString timeLocaleNameInConf(QByteArrayView contents, qsizetype bound = localeConfBound);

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
