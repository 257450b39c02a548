// SPDX-License-Identifier: MIT
// The language of the program's own texts: the locale of the user's messages, and the
// translations built into the program.
#include "platform/Translation.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
