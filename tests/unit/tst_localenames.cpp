// SPDX-License-Identifier: MIT
#include "regional/LocaleNames.h"

#include <QTest>

using namespace regional;

// Checks how a locale name for times is picked from environment variables, from the text of a
// locale.conf file and from a list of assignments, which files are to be read, and how a name
// becomes a QLocale. The inputs are built by hand in the tables, so neither the environment nor
// the files of the machine decide a result.
class TestLocaleNames : public QObject
{
    Q_OBJECT

private slots:
    void precedence_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcTime");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        // QTest turns the string literals into QStrings, which is the type the columns are
        // declared with.
        QTest::newRow("LC_ALL over all") << "de_DE"
                                         << "fi_FI"
                                         << "en_US"
                                         << "de_DE";
        QTest::newRow("LC_TIME over LANG") << ""
                                           << "fi_FI"
                                           << "en_US"
                                           << "fi_FI";
        QTest::newRow("LANG alone") << ""
                                    << ""
                                    << "en_US.UTF-8"
                                    << "en_US.UTF-8";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
    }
    void precedence()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcTime);
        QFETCH(QString, lang);
        QFETCH(QString, name);
        // Starts out empty and takes over nothing from the process's own environment.
        QProcessEnvironment environment;
        // An empty variable counts as unset, as it does for the C library.
        environment.insert(QStringLiteral("LC_ALL"), lcAll);
        environment.insert(QStringLiteral("LC_TIME"), lcTime);
        environment.insert(QStringLiteral("LANG"), lang);
        // Set in every row, though no row expects it: a result of ko_KR would show that another
        // category had been taken for that of times.
        environment.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("ko_KR"));
        QCOMPARE(timeLocaleName(environment), name);
    }

    void confFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("name");
        QTest::newRow("LANG") << QByteArray("LANG=de_DE.UTF-8\n") << "de_DE.UTF-8";
        QTest::newRow("LC_TIME first")
            << QByteArray("LC_TIME=fi_FI.UTF-8\nLANG=en_US.UTF-8\n") << "fi_FI.UTF-8";
        // LC_TIME wins wherever it stands in the file, and the last line needs no line break.
        QTest::newRow("LC_TIME after") << QByteArray("LANG=en_US\nLC_TIME=da_DK") << "da_DK";
        // Blanks around key and value, a matching pair of quotes and comment lines are all
        // dropped.
        QTest::newRow("quoted, spaced, commented")
            << QByteArray("# a comment\n  LANG = \"ko_KR.UTF-8\"  \nLC_MESSAGES=C\n")
            << "ko_KR.UTF-8";
        QTest::newRow("other categories only") << QByteArray("LC_NUMERIC=de_DE\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
        // A line counts only with a usable key before the equals sign, and LANG without one sets
        // nothing.
        QTest::newRow("garbage") << QByteArray("\x01\xff=\n==\nLANG\n", 12) << "";
        QTest::newRow("the last of a key counts")
            << QByteArray("LANG=de_DE\nLANG=fi_FI\n") << "fi_FI";
        // A refused LC_TIME does not end the search: LANG is used as if LC_TIME were not there.
        QTest::newRow("a path is no locale name")
            << QByteArray("LANG=de_DE\nLC_TIME=../../etc/passwd\n") << "de_DE";
        // Here the fallback is refused as well, since 0x7F is a control character too, which
        // leaves the empty name.
        QTest::newRow("control characters are no locale name")
            << QByteArray("LC_TIME=fi\x01FI\nLANG=\x7f\n") << "";
        // The byte 0xFF cannot occur in UTF-8, so the whole value is refused, not just shortened
        // to fi_FI.
        QTest::newRow("nor is what is not UTF-8") << QByteArray("LANG=fi_FI\xff\n") << "";
        QTest::newRow("nor a quote left inside") << QByteArray("LANG=\"fi_FI\n") << "";
    }
    void confFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, name);
        // An empty name is the answer for "nothing usable found"; there is no separate error.
        QCOMPARE(timeLocaleNameInConf(contents), name);
    }

    // locale1's Locale property, as it is announced.
    void assignments_data()
    {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("name");
        QTest::newRow("LANG") << QStringList{"LANG=fi_FI.UTF-8"} << "fi_FI.UTF-8";
        QTest::newRow("LC_TIME over LANG")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_MESSAGES=C"}
            << "de_DE.UTF-8";
        QTest::newRow("empty") << QStringList() << "";
        // An entry needs both a key and an equals sign; the others are passed over without harm to
        // the rest.
        QTest::newRow("no assignments") << QStringList{"LANG", "=fi_FI", "garbage", ""} << "";
        QTest::newRow("a line break smuggling in another")
            << QStringList{"LC_MESSAGES=C\nLANG=de_DE", "LANG=fi_FI"} << "fi_FI";
        QTest::newRow("control characters") << QStringList{"LANG=\x01\x02"} << "";
    }
    void assignments()
    {
        QFETCH(QStringList, assignments);
        QFETCH(QString, name);
        QCOMPARE(timeLocaleNameInAssignments(assignments), name);
    }

    void confFilesOfEnvironment_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QStringList>("files");
        const QString system = QStringLiteral("/etc/locale.conf");
        // The user's file comes before the system's. The comparison of the lists checks this order
        // too.
        QTest::newRow("XDG_CONFIG_HOME")
            << "/home/u/cfg"
            << "/home/u" << QStringList{"/home/u/cfg/locale.conf", system};
        // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config under the
        // home directory.
        QTest::newRow("HOME") << ""
                              << "/home/u" << QStringList{"/home/u/.config/locale.conf", system};
        QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
            << "cfg"
            << "/home/u" << QStringList{"/home/u/.config/locale.conf", system};
        // With no absolute directory to build on there is no user file, and the system's alone
        // remains.
        QTest::newRow("relative both") << "cfg"
                                       << "u" << QStringList{system};
        QTest::newRow("neither") << ""
                                 << "" << QStringList{system};
        // Simply joining "/" and "/.config" would double the slash.
        QTest::newRow("the root as home") << ""
                                          << "/" << QStringList{"/.config/locale.conf", system};
        // The path is tidied, losing the double slash and the "." part. An absolute
        // XDG_CONFIG_HOME needs no HOME.
        QTest::newRow("untidy") << "/home/u//cfg/./"
                                << "" << QStringList{"/home/u/cfg/locale.conf", system};
    }
    void confFilesOfEnvironment()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QStringList, files);
        QProcessEnvironment environment;
        // Both variables are inserted even when empty, so the rows with "" test a variable that is
        // set but empty.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfigHome);
        environment.insert(QStringLiteral("HOME"), home);
        QCOMPARE(localeConfFiles(environment), files);
    }

    void known_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("localeName");
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << true << "en_US";
        QTest::newRow("de_DE") << "de_DE" << true << "de_DE";
        // The modifier after "@" is dropped, as is the character set after the dot in the rows
        // with UTF-8.
        QTest::newRow("modifier") << "fi_FI@euro" << true << "fi_FI";
        QTest::newRow("C") << "C" << true << "C";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << true << "C";
        // POSIX and the empty name both mean the C locale, which counts as known.
        QTest::newRow("POSIX") << "POSIX" << true << "C";
        QTest::newRow("unset") << "" << true << "C";
        // QLocale itself quietly falls back to C for a name it does not know. The empty optional
        // keeps that case apart from a real C.
        QTest::newRow("unknown") << "xx_YY" << false << "";
        QTest::newRow("garbage") << "!!" << false << "";
    }
    void known()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QFETCH(QString, localeName);
        const std::optional<QLocale> locale = localeNamed(name);
        QCOMPARE(locale.has_value(), known);
        // QCOMPARE has already left the function if the optional does not match the flag, so it
        // holds a value wherever it is read here.
        if (known)
            QCOMPARE(locale->name(), localeName);
    }
};

QTEST_GUILESS_MAIN(TestLocaleNames)
#include "tst_localenames.moc"
