// SPDX-License-Identifier: MIT
#include "LocaleNames.h"

#include <QDir>
#include <QList>

namespace regional {

namespace {

// What systemd accepts as a locale name: printable UTF-8 that could be a file name.
bool isLocaleNameValue(const QByteArray &value)
{
    if (value.isEmpty() || value.size() > 255 || value == "." || value == "..")
        return false;
    for (const char c : value) {
        // Compared as unsigned, since where char is signed the bytes of a multibyte character are
        // negative and would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == '"' || c == '\'')
            return false;
    }
    // Malformed UTF-8 decodes to replacement characters, which encode to other bytes than those
    // given, so the comparison fails.
    return QString::fromUtf8(value).toUtf8() == value;
}

// LC_TIME, else LANG, from lines of KEY=VALUE; the last of each key counts.
template<typename Lines> QString timeLocaleNameIn(const Lines &lines)
{
    QByteArray lcTime;
    QByteArray lang;
    for (const QByteArray &rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Zero is an empty key, as in "=fi_FI", and -1 a line without an equals sign.
        if (line.startsWith('#') || line.startsWith(';') || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        QByteArray value = line.mid(equals + 1).trimmed();
        // Quotes go only as a matching pair. The size test keeps a lone quote from serving as both
        // ends; it stays in the value, which is then refused.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (key != "LC_TIME" && key != "LANG")
            continue;
        // A refused value also wipes an earlier good one: after LC_TIME=fi_FI and then
        // LC_TIME=a/b, lcTime is empty and LANG decides.
        if (!isLocaleNameValue(value))
            value.clear();
        (key == "LC_TIME" ? lcTime : lang) = value;
    }
    return QString::fromUtf8(lcTime.isEmpty() ? lang : lcTime);
}

QString absoluteFolder(const QString &path)
{
    // Relative and unset paths both come back empty, so callers need a single test.
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

} // namespace

QString timeLocaleName(const QProcessEnvironment &environment)
{
    // The first variable that isn't empty wins, so LC_ALL overrides the others; an empty one
    // counts as unset. The value is returned unchecked.
    for (const QString &variable :
         {QStringLiteral("LC_ALL"), QStringLiteral("LC_TIME"), QStringLiteral("LANG")}) {
        const QString value = environment.value(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString timeLocaleNameInConf(const QByteArray &contents)
{
    return timeLocaleNameIn(contents.split('\n'));
}

QString timeLocaleNameInAssignments(const QStringList &assignments)
{
    QList<QByteArray> lines;
    for (const QString &assignment : assignments) {
        // One entry is one assignment; a line break inside would smuggle in another.
        if (!assignment.contains(u'\n') && !assignment.contains(u'\r'))
            lines.append(assignment.toUtf8());
    }
    return timeLocaleNameIn(lines);
}

std::optional<QLocale> localeNamed(const QString &name)
{
    // Codeset and modifier ("fi_FI.UTF-8", "sr_RS@latin") say nothing about the formats.
    QString base = name;
    // Cutting at the dot first also drops a modifier behind the codeset: "sr_RS.UTF-8@latin"
    // becomes "sr_RS" here, while "sr_RS@latin" is left to the next line.
    base.truncate(base.indexOf(u'.') >= 0 ? base.indexOf(u'.') : base.size());
    base.truncate(base.indexOf(u'@') >= 0 ? base.indexOf(u'@') : base.size());
    if (base.isEmpty() && name.isEmpty())
        return QLocale::c();
    if (base == u"C" || base == u"POSIX")
        return QLocale::c();
    // The toolkit turns a name it cannot place into the C locale.
    const QLocale locale(base);
    // The names that rightly mean C have returned above, so C here can only mean that the name
    // wasn't recognised.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

QStringList localeConfFiles(const QProcessEnvironment &environment)
{
    // XDG_CONFIG_HOME comes first, then .config under HOME; with neither absolute, the list holds
    // the system's file alone. The user's file precedes the system's.
    QString configHome = absoluteFolder(environment.value(QStringLiteral("XDG_CONFIG_HOME")));
    if (configHome.isEmpty()) {
        const QString home = absoluteFolder(environment.value(QStringLiteral("HOME")));
        if (!home.isEmpty())
            configHome = home + QStringLiteral("/.config");
    }
    QStringList files;
    // Cleaned once more after joining: a HOME of "/" gives "//.config", which becomes
    // "/.config/locale.conf".
    if (!configHome.isEmpty())
        files.append(QDir::cleanPath(configHome + QStringLiteral("/locale.conf")));
    files.append(QStringLiteral("/etc/locale.conf"));
    return files;
}

} // namespace regional
