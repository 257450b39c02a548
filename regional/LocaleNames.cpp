// SPDX-License-Identifier: MIT
#include "LocaleNames.h"

#include <QDir>
#include <QList>

#include <algorithm>
#include <utility>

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

// LC_TIME, else LANG, from the assignments; the last of each key counts.
class TimeLocaleKeys
{
public:
    void take(QByteArrayView key, QByteArray value)
    {
        if (key != "LC_TIME" && key != "LANG")
            return;
        if (!isLocaleNameValue(value))
            value.clear();
        (key == "LC_TIME" ? m_lcTime : m_lang) = value;
    }
    QString name() const { return QString::fromUtf8(m_lcTime.isEmpty() ? m_lang : m_lcTime); }

private:
    QByteArray m_lcTime;
    QByteArray m_lang;
};

bool isNewline(char c)
{
    return c == '\n' || c == '\r';
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || isNewline(c);
}

// The entries of an environment file, read the way systemd reads one. An entry that the end of
// the text cuts through is handed on only when the text is complete.
void readEnvironmentFile(QByteArrayView text, bool complete, TimeLocaleKeys &keys)
{
    enum class State {
        BeforeKey,
        Key,
        BeforeValue,
        Value,
        ValueEscape,
        SingleQuoted,
        DoubleQuoted,
        DoubleQuotedEscape,
        Comment,
        CommentEscape,
    };
    State state = State::BeforeKey;
    QByteArray key;
    QByteArray value;
    // Where the whitespace at the end of the key or of an unquoted value begins, if it does.
    qsizetype keyEnd = -1;
    qsizetype valueEnd = -1;
    const auto finish = [&] {
        if (keyEnd >= 0)
            key.truncate(keyEnd);
        if (state == State::Value && valueEnd >= 0)
            value.truncate(valueEnd);
        keys.take(key, std::exchange(value, QByteArray()));
        key.clear();
    };
    for (const char c : text) {
        switch (state) {
        case State::BeforeKey:
            if (c == '#' || c == ';') {
                state = State::Comment;
            } else if (!isWhitespace(c)) {
                state = State::Key;
                key = QByteArray(1, c);
                keyEnd = -1;
            }
            break;
        case State::Key:
            // A line without an equals sign assigns nothing.
            if (isNewline(c)) {
                state = State::BeforeKey;
            } else if (c == '=') {
                state = State::BeforeValue;
                valueEnd = -1;
            } else {
                if (!isWhitespace(c))
                    keyEnd = -1;
                else if (keyEnd < 0)
                    keyEnd = key.size();
                key += c;
            }
            break;
        case State::BeforeValue:
            if (isNewline(c)) {
                finish();
                state = State::BeforeKey;
            } else if (c == '\'') {
                state = State::SingleQuoted;
            } else if (c == '"') {
                state = State::DoubleQuoted;
            } else if (c == '\\') {
                state = State::ValueEscape;
            } else if (!isWhitespace(c)) {
                state = State::Value;
                value += c;
            }
            break;
        case State::Value:
            if (isNewline(c)) {
                finish();
                state = State::BeforeKey;
            } else if (c == '\\') {
                state = State::ValueEscape;
                valueEnd = -1;
            } else {
                if (!isWhitespace(c))
                    valueEnd = -1;
                else if (valueEnd < 0)
                    valueEnd = value.size();
                value += c;
            }
            break;
        case State::ValueEscape:
            // An escaped line break continues the value on the next line.
            state = State::Value;
            if (!isNewline(c))
                value += c;
            break;
        case State::SingleQuoted:
            if (c == '\'')
                state = State::BeforeValue;
            else
                value += c;
            break;
        case State::DoubleQuoted:
            if (c == '"')
                state = State::BeforeValue;
            else if (c == '\\')
                state = State::DoubleQuotedEscape;
            else
                value += c;
            break;
        case State::DoubleQuotedEscape:
            // As in the shell, a backslash quotes only the characters that need it there.
            state = State::DoubleQuoted;
            if (c == '"' || c == '\\' || c == '`' || c == '$')
                value += c;
            else if (c != '\n')
                value.append('\\').append(c);
            break;
        case State::Comment:
            if (c == '\\')
                state = State::CommentEscape;
            else if (isNewline(c))
                state = State::BeforeKey;
            break;
        case State::CommentEscape:
            state = isNewline(c) ? State::BeforeKey : State::Comment;
            break;
        }
    }
    const bool inValue = state != State::BeforeKey && state != State::Key && state != State::Comment
        && state != State::CommentEscape;
    if (complete && inValue)
        finish();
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

QString timeLocaleNameInConf(QByteArrayView contents, qsizetype bound)
{
    QByteArrayView text = contents;
    bool complete = true;
    if (text.size() > bound) {
        text = text.first(std::max<qsizetype>(bound, 0));
        complete = false;
    }
    // The text ends at a NUL byte, as it does for systemd.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0) {
        text = text.first(nul);
        complete = true;
    }
    TimeLocaleKeys keys;
    readEnvironmentFile(text, complete, keys);
    return keys.name();
}

QString timeLocaleNameInAssignments(const QStringList &assignments)
{
    TimeLocaleKeys keys;
    for (const QString &assignment : assignments) {
        // One entry is one assignment, KEY=VALUE as it stands; a line break inside would smuggle
        // in another.
        const QByteArray entry = assignment.toUtf8();
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0 && !entry.contains('\n') && !entry.contains('\r'))
            keys.take(QByteArrayView(entry).first(equals), entry.mid(equals + 1));
    }
    return keys.name();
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
