// SPDX-License-Identifier: MIT
#include "regional/TimeLocaleChoice.h"

#include <QTest>

using namespace regional;

// Checks which locale name applies when the environment, the user's file, the system's file and
// the system's locale service disagree. The environment's name holds until a source reports a word
// different from its last one; after that the user's word comes first, then the system's, then the
// environment. setInitial records what a source said at start without counting it as a change,
// while update reports news and returns whether something changed. The table replays such reports
// as short text steps and compares the final name and the last answer.
class TestTimeLocaleChoice : public QObject
{
    Q_OBJECT

private slots:
    // Each step is "source=time locale"; "user" and "system" are the files, "service" the system's
    // locale service. The initial words are what the files held at start.
    void choice_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("userAtStart");
        QTest::addColumn<QString>("systemAtStart");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lastChanged");
        QTest::newRow("the environment holds at start")
            << ""
            << "fi_FI"
            << "en_US"
            << "de_DE" << QStringList() << "fi_FI" << false;
        // The files already differ from the environment at start, and that alone does not count.
        // Repeating en_US is no change, so fi_FI stays.
        QTest::newRow("the same word again changes nothing")
            << ""
            << "fi_FI"
            << "en_US"
            << "" << QStringList{"user=en_US"} << "fi_FI" << false;
        QTest::newRow("the user's file changes")
            << ""
            << "fi_FI"
            << "en_US"
            << "" << QStringList{"user=de_DE"} << "de_DE" << true;
        // A change in one source ends the hold of the environment for all of them. The system's
        // file changes, yet the result is en_US, the word the user's file has had since the start.
        QTest::newRow("the user's file over the system's")
            << ""
            << "fi_FI"
            << "en_US"
            << "sv_SE" << QStringList{"system=da_DK"} << "en_US" << true;
        QTest::newRow("the system's file when the user's names none")
            << ""
            << "fi_FI"
            << ""
            << "sv_SE" << QStringList{"system=da_DK"} << "da_DK" << true;
        // The system's word counts although it was given just as an initial one: sv_SE was never
        // announced by an update.
        QTest::newRow("the user's file emptied falls back to the system's")
            << ""
            << "fi_FI"
            << "en_US"
            << "sv_SE" << QStringList{"user="} << "sv_SE" << true;
        QTest::newRow("all emptied falls back to the environment")
            << ""
            << "fi_FI"
            << "en_US"
            << "" << QStringList{"user=de_DE", "user="} << "fi_FI" << true;
        QTest::newRow("the service is heard like the system's file")
            << ""
            << "fi_FI"
            << ""
            << "" << QStringList{"service=de_DE"} << "de_DE" << true;
        // File and service share one place in the order, and the later report replaces the
        // earlier, so sv_SE follows de_DE.
        QTest::newRow("the later of the system's file and the service counts")
            << ""
            << "fi_FI"
            << ""
            << "" << QStringList{"service=de_DE", "system=sv_SE"} << "sv_SE" << true;
        QTest::newRow("back again is followed")
            << ""
            << "en_US"
            << ""
            << "" << QStringList{"service=fi_FI", "service=en_US"} << "en_US" << true;
        // "source~name" is a source's word at start, heard after its announcements began.
        QTest::newRow("a late word at start is not taken for the service's")
            << ""
            << "en_US"
            << ""
            << "" << QStringList{"service=fi_FI", "service~de_DE", "user=sv_SE", "user="} << "fi_FI"
            << true;
        // With LC_ALL set, no update changes the name, and the last one returns false.
        QTest::newRow("LC_ALL always wins")
            << "fi_FI"
            << "en_US"
            << ""
            << "" << QStringList{"user=de_DE", "system=sv_SE", "service=da_DK"} << "fi_FI" << false;
    }
    void choice()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lang);
        QFETCH(QString, userAtStart);
        QFETCH(QString, systemAtStart);
        QFETCH(QStringList, steps);
        QFETCH(QString, name);
        QFETCH(bool, lastChanged);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LC_ALL"), lcAll);
        environment.insert(QStringLiteral("LANG"), lang);
        TimeLocaleChoice choice(environment);
        // LC_ALL is inserted even when the row leaves it empty, so this also checks that a
        // variable set to nothing counts as not set.
        QCOMPARE(choice.followsSources(), lcAll.isEmpty());
        // The initial words must be in place before the steps run; otherwise a repeated word such
        // as "user=en_US" would look like news.
        choice.setInitial(TimeLocaleChoice::UserFile, userAtStart);
        choice.setInitial(TimeLocaleChoice::SystemFile, systemAtStart);
        // Stays false for a row without steps. Otherwise it holds the answer of the last update,
        // not whether any step changed something.
        bool changed = false;
        for (const QString &step : steps) {
            const bool atStart = step.contains(u'~');
            const QChar mark = atStart ? u'~' : u'=';
            const QString source = step.section(mark, 0, 0);
            // A source name other than "user" or "system" is taken as the service, so a misspelt
            // step would pass silently as one.
            const TimeLocaleChoice::Source which = source == u"user" ? TimeLocaleChoice::UserFile
                : source == u"system"                                ? TimeLocaleChoice::SystemFile
                                      : TimeLocaleChoice::SystemService;
            // In the late word row de_DE arrives after fi_FI was announced and must be ignored.
            // The user's file is then set and emptied, which brings the system's word to light:
            // fi_FI, not de_DE.
            if (atStart)
                choice.setInitial(which, step.section(mark, 1));
            else
                changed = choice.update(which, step.section(mark, 1));
        }
        QCOMPARE(choice.name(), name);
        QCOMPARE(changed, lastChanged);
    }

    void initialWordComesTooLate()
    {
        // The service's answer at start arrives after it has already announced a change.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US"));
        TimeLocaleChoice choice(environment);
        QVERIFY(choice.update(TimeLocaleChoice::SystemService, QStringLiteral("fi_FI")));
        choice.setInitial(TimeLocaleChoice::SystemService, QStringLiteral("de_DE"));
        // Hearing fi_FI again must not count as a change. Had the late de_DE replaced the stored
        // word, this would return true.
        QVERIFY(!choice.update(TimeLocaleChoice::SystemService, QStringLiteral("fi_FI")));
        QCOMPARE(choice.name(), QStringLiteral("fi_FI"));
    }
};

QTEST_GUILESS_MAIN(TestTimeLocaleChoice)
#include "tst_timelocalechoice.moc"
