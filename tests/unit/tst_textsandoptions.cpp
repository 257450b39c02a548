// SPDX-License-Identifier: MIT
// Texts and options the program makes of what it is given: its title from its path, the error
// box's text from a message, and the toolkit's environment.
#include "platform/ApplicationTitle.h"
#include "platform/ErrorText.h"
#include "startup/Environment.h"

#include <QTest>

using namespace platform;

class TestTextsAndOptions : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/Project1"
                               << "Project1";
        QTest::newRow("upper case after the first") << "/opt/PROJECT1"
                                                    << "Project1";
        QTest::newRow("first stays") << "project1"
                                     << "project1";
        // The cut is made at the first dot, not the last, so "My.Clock.bin" becomes "My" and not
        // "My.Clock".
        QTest::newRow("from the first dot") << "/tmp/My.Clock.bin"
                                            << "My";
        // The directory has to be removed before the cut at the dot; the other way round this path
        // would end at "/home/a".
        QTest::newRow("dot in the directory") << "/home/a.b/Clock"
                                              << "Clock";
        QTest::newRow("one letter") << "x"
                                    << "x";
        // With the dot in first place nothing is left before it, so an empty title is a possible
        // result.
        QTest::newRow("dot first") << "/tmp/.hidden"
                                   << "";
        // Lowering the case has to cover letters outside ASCII too: the first "Ä" stays as it is
        // and "RGER" becomes "rger".
        QTest::newRow("non-ASCII") << "/tmp/ÄRGER"
                                   << "Ärger";
    }
    void applicationTitles()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void errorTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Disk full"
                                << "Disk full.";
        QTest::newRow("digit") << "Error 42"
                               << "Error 42.";
        // The rows fit a comparison of character codes: a last character above '.' gets the full
        // stop, one at or below it does not. The slash comes directly after '.' in ASCII, so it
        // gets one, while the hyphen and the comma come just before it and do not.
        QTest::newRow("slash, above the full stop") << "a/b"
                                                    << "a/b.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("space") << "Trailing "
                               << "Trailing ";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("parenthesis") << "(x)"
                                     << "(x)";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        // An empty message has no last character to look at and must stay empty, without a lone
        // full stop.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII") << "Fehler ä"
                                   << "Fehler ä.";
    }
    void errorTexts()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    // What the program tells the toolkit, written as it starts: the design's scaling is the only
    // one, whatever the user's variables asked, and the toolkit's own event loop, unless the user
    // chose one; the window system is left for the choice made once the displays can be tried.
    void environmentForTheToolkit()
    {
        qputenv("QT_SCALE_FACTOR", "2");
        qputenv("QT_SCREEN_SCALE_FACTORS", "1.5");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
        qputenv("QT_NO_GLIB", "0");
        qputenv("QT_QPA_PLATFORM", "wayland");
        startup::setEnvironment(startup::toolkitSettings());
        QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("0"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
        QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("0"));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
        qunsetenv("QT_NO_GLIB");
        startup::setEnvironment(startup::toolkitSettings());
        QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("1"));
        // A value that is empty is set, not removed.
        startup::setEnvironment({{"PROJECT1_TEST_EMPTY", ""}});
        QVERIFY(qEnvironmentVariableIsSet("PROJECT1_TEST_EMPTY"));
        QVERIFY(qEnvironmentVariableIsEmpty("PROJECT1_TEST_EMPTY"));
    }
};

// The main function without a GUI creates no window system connection, so changing QT_QPA_PLATFORM
// here does not affect the test's own run.
QTEST_GUILESS_MAIN(TestTextsAndOptions)
#include "tst_textsandoptions.moc"
