// SPDX-License-Identifier: MIT
#include "regional/FileWatch.h"
#include "regional/LocaleNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace regional;

// Checks how the locale name for times is found in environment variables, in the text of a
// locale.conf file and in a list of assignments, which locale files an environment leads to, and
// which names give a QLocale. Qt Test runs a slot ending in _data first and then its namesake once
// for each row, so columns must be fetched under the names and types they were added with. The
// slots share no state. The cases work on values in memory, except that the rows at the real size
// bound also go through a file on disk.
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
        QTest::newRow("LC_ALL over all") << "de_DE"
                                         << "fi_FI"
                                         << "en_US"
                                         << "de_DE";
        QTest::newRow("LC_TIME over LANG") << ""
                                           << "fi_FI"
                                           << "en_US"
                                           << "fi_FI";
        // The name comes back as written, codeset included; reducing it to a locale is left to
        // localeNamed.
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
        // Starts out empty, so the locale variables of the machine running the test cannot reach
        // the lookup.
        QProcessEnvironment environment;
        // An empty variable counts as unset, as it does for the C library.
        environment.insert(QStringLiteral("LC_ALL"), lcAll);
        environment.insert(QStringLiteral("LC_TIME"), lcTime);
        environment.insert(QStringLiteral("LANG"), lang);
        // Set in every row and expected in none: a lookup that took any LC_ variable would fail,
        // most plainly in the row where the other three are empty.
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
        QTest::newRow("LC_TIME after") << QByteArray("LANG=en_US\nLC_TIME=da_DK") << "da_DK";
        QTest::newRow("quoted, spaced, commented")
            << QByteArray("# a comment\n  LANG = \"ko_KR.UTF-8\"  \nLC_MESSAGES=C\n")
            << "ko_KR.UTF-8";
        QTest::newRow("other categories only") << QByteArray("LC_NUMERIC=de_DE\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
        // The length is given because the bytes are no plain text: a key of two odd bytes, a line
        // of equals signs and a key with no equals sign, 4 + 3 + 5 = 12 bytes.
        QTest::newRow("garbage") << QByteArray("\x01\xff=\n==\nLANG\n", 12) << "";
        QTest::newRow("the last of a key counts")
            << QByteArray("LANG=de_DE\nLANG=fi_FI\n") << "fi_FI";
        // A refused LC_TIME counts as not given, so LANG still has its say.
        QTest::newRow("a path is no locale name")
            << QByteArray("LANG=de_DE\nLC_TIME=../../etc/passwd\n") << "de_DE";
        QTest::newRow("control characters are no locale name")
            << QByteArray("LC_TIME=fi\x01FI\nLANG=\x7f\n") << "";
        QTest::newRow("nor is what is not UTF-8") << QByteArray("LANG=fi_FI\xff\n") << "";
        QTest::newRow("nor a quote left inside") << QByteArray("LANG=\"fi_FI\n") << "";
        // As systemd reads the file.
        QTest::newRow("export is part of the key")
            << QByteArray("LANG=de_DE\nexport LC_TIME=fi_FI\n") << "de_DE";
        QTest::newRow("a byte-order mark is part of the first key")
            << QByteArray("\xef\xbb\xbfLC_TIME=fi_FI\nLANG=de_DE\n") << "de_DE";
        QTest::newRow("single quotes") << QByteArray("LANG='fi_FI.UTF-8'\n") << "fi_FI.UTF-8";
        QTest::newRow("quoted pieces run together") << QByteArray("LANG=\"fi\"'_FI'\n") << "fi_FI";
        QTest::newRow("spaces after the quotes") << QByteArray("LANG=\"fi_FI\"  \t\n") << "fi_FI";
        // Quotes are only taken off where the value starts with one. Here they stay, which makes
        // the value no locale name, and the earlier LANG does not come back: the later entry has
        // already replaced it.
        QTest::newRow("a quote within a bare value stays")
            << QByteArray("LANG=de_DE\nLANG=fi\"_FI\"\n") << "";
        QTest::newRow("escapes") << QByteArray("LANG=fi\\_FI\n") << "fi_FI";
        // Outside quotes a backslash before an underscore is dropped, as in the row above; within
        // double quotes it stays, and the name is refused.
        QTest::newRow("a kept backslash within double quotes")
            << QByteArray("LANG=de_DE\nLANG=\"fi\\_FI\"\n") << "";
        QTest::newRow("a line continued") << QByteArray("LANG=fi_\\\nFI\n") << "fi_FI";
        QTest::newRow("a line continued within double quotes")
            << QByteArray("LANG=\"fi_\\\nFI\"\n") << "fi_FI";
        QTest::newRow("a line break within single quotes")
            << QByteArray("LANG=de_DE\nLANG='fi\nFI'\n") << "";
        QTest::newRow("a comment with ;") << QByteArray("; LANG=de_DE\nLC_TIME=fi_FI") << "fi_FI";
        // If the backslash carried the comment on, the LANG line would be swallowed and the result
        // would be empty.
        QTest::newRow("a comment ends at its line, a backslash or not")
            << QByteArray("# LANG=de_DE \\\nLANG=fi_FI\n") << "fi_FI";
        QTest::newRow("a hash within a value is no comment")
            << QByteArray("LANG=de_DE\nLANG=fi_FI#x\n") << "fi_FI#x";
        // Both a lone carriage return and one before a line feed end the line; otherwise LC_TIME
        // would be part of LANG's value, or the name would end in a stray character.
        QTest::newRow("a carriage return ends a line")
            << QByteArray("LANG=de_DE\rLC_TIME=fi_FI\r\n") << "fi_FI";
        // The empty LC_TIME wipes out the earlier fi_FI rather than being skipped, so the choice
        // falls to LANG.
        QTest::newRow("an empty value unsets")
            << QByteArray("LC_TIME=fi_FI\nLANG=de_DE\nLC_TIME=\n") << "de_DE";
        QTest::newRow("the last line without a line break")
            << QByteArray("LANG=de_DE\nLC_TIME='fi_FI'") << "fi_FI";
        // The length must be passed: built from the literal alone, the array would end at the NUL
        // and the LC_TIME line would never reach the parser.
        QTest::newRow("nothing from a NUL byte on")
            << QByteArray("LANG=de_DE\0\nLC_TIME=fi_FI\n", 27) << "de_DE";
    }
    void confFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, name);
        QCOMPARE(timeLocaleNameInConf(contents), name);
    }

    // The file cut at the bound: whatever the cut entry would say is not taken, the entries before
    // it are, and a file that ends at the bound is whole.
    void confFilesAroundTheBound_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<QString>("name");
        // 11 bytes for the LANG line and 20 for the LC_TIME line, 31 in all; the bounds below
        // count from this.
        const QByteArray lines("LANG=de_DE\nLC_TIME=en_GB.UTF-8\n");
        QTest::newRow("whole, to its last byte") << lines << lines.size() << "en_GB.UTF-8";
        QTest::newRow("whole but for its last line break")
            << lines.chopped(1) << lines.size() - 1 << "en_GB.UTF-8";
        // 21 bytes end in "LC_TIME=en", which would pass for a name if the cut entry were taken.
        QTest::newRow("cut in the last value") << lines << qsizetype(21) << "de_DE";
        // All of the value is within the bound, but the text goes on after it, so the value might
        // too. In the row "whole but for its last line break" the same 30 bytes are the entire
        // text, and the entry counts.
        QTest::newRow("cut before the last line break") << lines << lines.size() - 1 << "de_DE";
        QTest::newRow("cut after a line break") << lines << qsizetype(11) << "de_DE";
        QTest::newRow("cut in the key") << lines << qsizetype(14) << "de_DE";
        QTest::newRow("cut in single quotes")
            << QByteArray("LANG=de_DE\nLC_TIME='en_GB'\n") << qsizetype(24) << "de_DE";
        // 23 bytes end right after the backslash, before the line break it would join.
        QTest::newRow("cut in a line continued")
            << QByteArray("LANG=de_DE\nLC_TIME=en_\\\nGB\n") << qsizetype(23) << "de_DE";
        // The cut at 20 lies beyond the NUL at offset 10, which has already ended the LANG entry,
        // so that entry is complete and counts.
        QTest::newRow("cut past a NUL byte")
            << QByteArray("LANG=de_DE\0LC_TIME=en_GB\n", 25) << qsizetype(20) << "de_DE";
        // A file of padding comments whose last line names the time locale, around the real
        // bound.
        const auto padded = [](qsizetype size, const QByteArray &last) {
            QByteArray file = "LANG=de_DE.UTF-8\n";
            // Each round adds 80 bytes and runs only while more than 82 are left to fill, so
            // between 3 and 82 remain for the line after the loop and its count of y is never
            // negative.
            while (file.size() + 80 + 2 < size - last.size())
                file += "# " + QByteArray(77, 'x') + '\n';
            // Fills up to the exact size, with 2 bytes taken by the hash and the line break. For
            // 65546 and a last line of 20 bytes, 17 + 818 * 80 bytes are there already, which
            // leaves 69: 67 times y and those two.
            file += '#' + QByteArray(size - last.size() - file.size() - 2, 'y') + '\n';
            return file + last;
        };
        const QByteArray last("LC_TIME=en_GB.UTF-8\n");
        // The last line starts at 65526 and so lies across 64 KiB: a bound of 65536 would cut it
        // after "LC_TIME=en".
        QTest::newRow("64 KiB and more") << padded(65546, last) << localeConfBound << "en_GB.UTF-8";
        QTest::newRow("the bound itself")
            << padded(localeConfBound, last) << localeConfBound << "en_GB.UTF-8";
        QTest::newRow("a byte past the bound")
            << padded(localeConfBound + 1, last) << localeConfBound << "de_DE.UTF-8";
        // Even a space after the value, still within the bound, does not complete the entry; it
        // takes the line's end.
        QTest::newRow("the bound's last line break past it")
            << padded(localeConfBound + 1, last.chopped(1) + " \n") << localeConfBound
            << "de_DE.UTF-8";
    }
    void confFilesAroundTheBound()
    {
        QFETCH(QByteArray, contents);
        QFETCH(qsizetype, bound);
        QFETCH(QString, name);
        QCOMPARE(timeLocaleNameInConf(contents, bound), name);
        // The small bounds are passed in by the test alone. Reading from disk goes by the
        // program's own limits, so those rows have nothing to check there.
        if (bound != localeConfBound)
            return;
        // The same file on disk, read as the program reads it.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("locale.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        // Closing writes out what QFile still buffers; the read below opens the file by its name
        // and would miss it.
        file.close();
        const QByteArray read = readSmallRegularFile(file.fileName());
        // A longer file is read only up to the limit. That limit must lie past the bound: stopping
        // at the bound itself would make a file one byte longer look whole, and its last entry
        // would be taken.
        QCOMPARE(read.size(), std::min(contents.size(), localeConfReadLimit));
        QCOMPARE(timeLocaleNameInConf(read), name);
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
        // Neither a key without an equals sign nor a value without a key counts.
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
        // Expected last in every row: the user's file, where there is one, comes before the
        // system's.
        const QString system = QStringLiteral("/etc/locale.conf");
        QTest::newRow("XDG_CONFIG_HOME")
            << "/home/u/cfg"
            << "/home/u" << QStringList{"/home/u/cfg/locale.conf", system};
        QTest::newRow("HOME") << ""
                              << "/home/u" << QStringList{"/home/u/.config/locale.conf", system};
        QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
            << "cfg"
            << "/home/u" << QStringList{"/home/u/.config/locale.conf", system};
        // A relative path is dropped, not resolved against the working directory, so no user's
        // file is left.
        QTest::newRow("relative both") << "cfg"
                                       << "u" << QStringList{system};
        QTest::newRow("neither") << ""
                                 << "" << QStringList{system};
        QTest::newRow("the root as home") << ""
                                          << "/" << QStringList{"/.config/locale.conf", system};
        QTest::newRow("untidy") << "/home/u//cfg/./"
                                << "" << QStringList{"/home/u/cfg/locale.conf", system};
    }
    void confFilesOfEnvironment()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QStringList, files);
        QProcessEnvironment environment;
        // Both variables are set in every row, so the empty columns stand for empty variables, not
        // absent ones.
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
        QTest::newRow("modifier") << "fi_FI@euro" << true << "fi_FI";
        QTest::newRow("C") << "C" << true << "C";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << true << "C";
        QTest::newRow("POSIX") << "POSIX" << true << "C";
        // No name at all means the C locale, while a name that is not known gives no locale;
        // callers can tell the two apart.
        QTest::newRow("unset") << "" << true << "C";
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
        // An empty optional must not be dereferenced, so the localeName column of the unknown rows
        // is never compared.
        if (known)
            QCOMPARE(locale->name(), localeName);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLocaleNames)
#include "tst_localenames.moc"
