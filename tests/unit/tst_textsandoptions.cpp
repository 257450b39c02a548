// SPDX-License-Identifier: MIT
// Texts and options the program makes of what it is given: its title from its path, the error
// box's text from a message, and the toolkit's environment.
#include "platform/ApplicationTitle.h"
#include "platform/ErrorText.h"
#include "startup/Startup.h"

#include <QTest>

using namespace platform;

// Checks three pure text or environment steps, each through a table of inputs and expected
// results. Titles are cut out of a path and put in lower case after the first letter, and error
// messages get a full stop depending on their last character. The environment test works on the
// variables of the running process, which outlive a row, so it sets its inputs anew before calling
// prepareEnvironment and reads the outcome back afterwards.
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

    void environmentForTheToolkit_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("platformBefore");
        QTest::addColumn<QByteArray>("platformAfter");
        // The window system is chosen later, once the displays can be tried; this leaves it.
        QTest::newRow("X11 session")
            << QByteArray("x11") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("Wayland session")
            << QByteArray("wayland") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("Wayland display")
            << QByteArray("tty") << QByteArray("wayland-0") << QByteArray() << QByteArray();
        QTest::newRow("platform chosen by the user")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland")
            << QByteArray("wayland");
    }
    void environmentForTheToolkit()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, platformBefore);
        QFETCH(QByteArray, platformAfter);
        // An empty value removes the variable instead of setting it to an empty string. Without
        // the removal, a value from an earlier row or from the shell that started the test would
        // leak into this one.
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_SESSION_TYPE", sessionType);
        set("WAYLAND_DISPLAY", waylandDisplay);
        set("QT_QPA_PLATFORM", platformBefore);
        // Both scale factors are given values beforehand, so that finding them unset afterwards
        // shows that prepareEnvironment removed them.
        qputenv("QT_SCALE_FACTOR", "2");
        qputenv("QT_SCREEN_SCALE_FACTORS", "1.5");
        startup::prepareEnvironment();
        // qgetenv returns an empty array for a variable that is not set, so the empty expectation
        // in the first three rows means that no platform was chosen.
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platformAfter);
        QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("0"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
    }
};

// The main function without a GUI creates no window system connection, so changing QT_QPA_PLATFORM
// here does not affect the test's own run.
QTEST_GUILESS_MAIN(TestTextsAndOptions)
#include "tst_textsandoptions.moc"
