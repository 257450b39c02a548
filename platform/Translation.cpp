// SPDX-License-Identifier: MIT
#include "Translation.h"

#include <QLocale>
#include <QTranslator>

namespace platform {

QByteArray messagesLocaleName(const QByteArray &lcAll, const QByteArray &lcMessages,
                              const QByteArray &lang)
{
    for (const QByteArray *name : {&lcAll, &lcMessages, &lang}) {
        if (!name->isEmpty())
            return *name;
    }
    return {};
}

namespace {

// Loaded once; a locale with no translation of its own, "C" among them, keeps the source texts.
// The translator stays until the process ends: a failure of start-up may be told while the
// program ends, after the toolkit's own statics have gone.
const QTranslator *translator()
{
    static QTranslator *const translation = new QTranslator;
    static const bool loaded = [] {
        const QByteArray name
            = messagesLocaleName(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"));
        // Looked for by the language and territory, then by the language alone.
        const QLocale locale(QString::fromLatin1(name));
        return !name.isEmpty() && locale.language() != QLocale::C
            && translation->load(locale, QStringLiteral("project1"), QStringLiteral("_"),
                                 QStringLiteral(":/translations"));
    }();
    return loaded ? translation : nullptr;
}

} // namespace

QString translated(const char *context, const char *sourceText)
{
    if (const QTranslator *translation = translator()) {
        if (QString text = translation->translate(context, sourceText); !text.isEmpty())
            return text;
    }
    return QString::fromUtf8(sourceText);
}

} // namespace platform
