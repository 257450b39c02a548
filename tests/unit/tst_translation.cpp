// SPDX-License-Identifier: MIT
// The language of the program's own texts: the locale of the user's messages, and the
// translations built into the program.
#include "platform/Translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

// The first test passes the values of three locale variables straight to messagesLocaleName(), so
// the outcome does not depend on the environment it runs in. The second reads one .ts file per
// language as XML and remembers each source text until the translation that follows it. A failed
// check returns from the test function, so the first bad text ends that language's row while the
// other languages still run.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void messagesLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8")
                                    << QByteArray("de_DE.UTF-8");
        QTest::newRow("LC_MESSAGES over LANG")
            << QByteArray() << QByteArray("fi_FI.UTF-8") << QByteArray("de_DE.UTF-8")
            << QByteArray("fi_FI.UTF-8");
        QTest::newRow("LC_ALL over both") << QByteArray("fr_FR.UTF-8") << QByteArray("fi_FI.UTF-8")
                                          << QByteArray("de_DE.UTF-8") << QByteArray("fr_FR.UTF-8");
        // QByteArray() stands for a variable that is unset and QByteArray("") for one that is set
        // but empty. Both must fall through to the next variable, here down to LANG.
        QTest::newRow("an empty one is not set")
            << QByteArray("") << QByteArray("") << QByteArray("es_ES.UTF-8")
            << QByteArray("es_ES.UTF-8");
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void messagesLocale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, chosen);
        QCOMPARE(platform::messagesLocaleName(lcAll, lcMessages, lang), chosen);
    }

    // Every text the program says has its translation, finished, with the same placeholders; the
    // help's lines fit a terminal of 80 columns and its options keep their column. A text added
    // or changed without its translations fails here once the translations are gathered anew.
    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"de", "fr", "es", "fi"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyTextTranslated()
    {
        QFETCH(QString, language);
        QFile file(QStringLiteral(TRANSLATIONS_DIR "/project1_%1.ts").arg(language));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        // Sorting lets a translation put its placeholders in another order, while repeats still
        // count: "%2 of %1" matches "%1 of %2", but "%1 of %1" does not.
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const auto &match : placeholder.globalMatch(text))
                found << match.captured();
            found.sort();
            return found;
        };
        QXmlStreamReader ts(&file);
        QString source;
        int messages = 0;
        // An XML error also makes atEnd() true, so a broken file leaves the loop early and is
        // caught only by the hasError() check below.
        while (!ts.atEnd()) {
            if (ts.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (ts.name() == QLatin1String("source")) {
                source = ts.readElementText();
            } else if (ts.name() == QLatin1String("translation")) {
                // The attribute is copied before readElementText(), which moves the reader on to
                // the closing tag.
                const QString type = ts.attributes().value(QLatin1String("type")).toString();
                const QString translation = ts.readElementText();
                ++messages;
                QVERIFY2(type.isEmpty(), qPrintable(type + QStringLiteral(": ") + source));
                QVERIFY2(!translation.isEmpty(), qPrintable(source));
                QCOMPARE(placeholders(translation), placeholders(source));
                if (!source.contains(u'\n'))
                    continue;
                // An option's line: its description starts where the source's do.
                static const QRegularExpression option(QStringLiteral("^  -\\S+( \\S+)? +"));
                // Section 4 is the fifth line, so every source of several lines must have an
                // option there. The match runs up to the description: "  -x  Text" gives 6. At
                // least two spaces must precede the description, since after a single one its
                // first word would be taken for the option's argument.
                const qsizetype column = option.match(source.section(u'\n', 4, 4)).capturedLength();
                QVERIFY(column > 0);
                for (const QString &line : translation.split(u'\n')) {
                    QVERIFY2(line.size() <= 80, qPrintable(line));
                    if (line.startsWith(QLatin1String("  -")))
                        QVERIFY2(option.match(line).capturedLength() == column, qPrintable(line));
                }
            }
        }
        QVERIFY2(!ts.hasError(), qPrintable(ts.errorString()));
        // Without this, a file holding no messages would pass, as the checks inside the loop would
        // never run.
        QVERIFY(messages > 0);
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
