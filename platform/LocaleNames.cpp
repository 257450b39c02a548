// SPDX-License-Identifier: MIT
#include "LocaleNames.h"

#include <QList>

namespace platform {

QString timeLocaleName(const QProcessEnvironment &environment)
{
    // The order of this list is the precedence, and the first variable with a value ends the
    // search. One that is set but empty counts as unset, so an empty LC_ALL still lets LC_TIME
    // decide.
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
    QString lcTime;
    QString lang;
    // The whole file is read before choosing, since LANG may stand above LC_TIME; of a repeated
    // key the last line counts.
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Position 0 is a line without a key, such as "=x", and -1 one without an equals sign.
        if (line.startsWith('#') || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        QByteArray value = line.mid(equals + 1).trimmed();
        // The size check keeps a lone quote from being taken as its own closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (key == "LC_TIME")
            lcTime = QString::fromUtf8(value);
        else if (key == "LANG")
            lang = QString::fromUtf8(value);
    }
    return lcTime.isEmpty() ? lang : lcTime;
}

std::optional<QLocale> localeNamed(const QString &name)
{
    // Codeset and modifier ("fi_FI.UTF-8", "sr_RS@latin") say nothing about the formats.
    QString base = name;
    base.truncate(base.indexOf(u'.') >= 0 ? base.indexOf(u'.') : base.size());
    base.truncate(base.indexOf(u'@') >= 0 ? base.indexOf(u'@') : base.size());
    // Tested on the uncut name too: a name such as ".UTF-8" also leaves an empty base, but it is
    // not an unset one.
    if (base.isEmpty() && name.isEmpty())
        return QLocale::c();
    if (base == u"C" || base == u"POSIX")
        return QLocale::c();
    // The toolkit turns a name it cannot place into the C locale.
    const QLocale locale(base);
    // C and POSIX have returned above, so the C locale here can only mean an unknown name.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

} // namespace platform
