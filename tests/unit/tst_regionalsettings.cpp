// SPDX-License-Identifier: MIT
// The regional settings following the user's and the system's locale files in a folder of the
// test's own: which change of a file changes the time locale, to what, and which changes nothing.
#include "regional/FileWatch.h"
#include "regional/RegionalSettings.h"
#include "tests/support/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

enum File { User, System };

enum Action {
    WriteInPlace,
    RenameOver,
    Remove,
    RemoveFolder,
    SwapInFolder,
    SwapInFifo,
    // Emptied and partly written by a writer that keeps it open; Close writes the rest.
    HoldOpen,
    Close,
    // A file of the same name in a folder nobody watches.
    WriteElsewhere,
};

// What a step must give: the name of the new time locale, noLocale for a name the toolkit does not
// know, or unchanged.
const QString unchanged;
const QString noLocale = QStringLiteral("none");

struct Step
{
    Action action;
    File file;
    QByteArray contents;
    QString gives;
};

QString nameOf(const std::optional<QLocale> &locale)
{
    return locale ? locale->name() : noLocale;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestRegionalSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each row starts from an environment and the files as given (a null content: no file), and
    // takes its steps one after another, each with what it must give.
    void followsTheFiles_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QByteArray>("userAtStart");
        QTest::addColumn<QByteArray>("systemAtStart");
        QTest::addColumn<QList<Step>>("steps");
        const QByteArray none;
        QTest::newRow("written in place, renamed over, an unknown name")
            << "" << none << none
            << QList<Step>{{WriteInPlace, User, "LC_TIME=fi_FI.UTF-8\n", "fi_FI"},
                           {RenameOver, User, "LANG=de_DE.UTF-8\n", "de_DE"},
                           {WriteInPlace, User, "LC_TIME=xx_YY.UTF-8\n", noLocale}};
        QTest::newRow("another key, the same words again")
            << "" << QByteArray("LANG=fi_FI.UTF-8\n") << none
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\nLC_MESSAGES=C\n", unchanged},
                           {RenameOver, User, "LANG=fi_FI.UTF-8\n", unchanged},
                           {WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"}};
        QTest::newRow("the user's file removed, the system's counts")
            << "" << none << QByteArray("LANG=de_DE.UTF-8\n")
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\n", "fi_FI"},
                           {Remove, User, {}, "de_DE"}};
        QTest::newRow("the user's file removed, the start's counts")
            << "" << none << none
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\n", "fi_FI"},
                           {Remove, User, {}, "en_US"}};
        QTest::newRow("its folder removed and made again")
            << "" << none << none
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\n", "fi_FI"},
                           {RemoveFolder, User, {}, "en_US"},
                           {WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"}};
        QTest::newRow("a folder swapped in and taken out")
            << "" << none << none
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\n", "fi_FI"},
                           {SwapInFolder, User, {}, "en_US"},
                           {Remove, User, {}, unchanged},
                           {WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"}};
        QTest::newRow("a named pipe swapped in and taken out")
            << "" << none << none
            << QList<Step>{{WriteInPlace, User, "LANG=fi_FI.UTF-8\n", "fi_FI"},
                           {SwapInFifo, User, {}, "en_US"},
                           {Remove, User, {}, unchanged},
                           {WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"}};
        // Read half-written, it would name German.
        QTest::newRow("half-written")
            << "" << none << QByteArray("LANG=en_US.UTF-8\n")
            << QList<Step>{{HoldOpen, User, "LANG=de_DE.UTF-8\n", unchanged},
                           {Close, User, "LC_TIME=fi_FI.UTF-8\n", "fi_FI"}};
        QTest::newRow("the system's file under the user's")
            << "" << QByteArray("LANG=fi_FI.UTF-8\n") << QByteArray("LANG=fi_FI.UTF-8\n")
            << QList<Step>{{WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"},
                           {WriteInPlace, System, "LANG=en_US.UTF-8\n", unchanged},
                           {RenameOver, System, "LC_TIME=fi_FI.UTF-8\n", unchanged},
                           {Remove, User, {}, "fi_FI"},
                           {SwapInFifo, System, {}, "en_US"}};
        QTest::newRow("a locale file elsewhere")
            << "" << none << QByteArray("LANG=en_US.UTF-8\n")
            << QList<Step>{{WriteElsewhere, User, "LANG=fi_FI.UTF-8\n", unchanged},
                           {WriteInPlace, User, "LANG=de_DE.UTF-8\n", "de_DE"}};
        QTest::newRow("LC_ALL, whatever the files say")
            << "fi_FI.UTF-8" << none << none
            << QList<Step>{{WriteInPlace, User, "LANG=de_DE.UTF-8\n", unchanged},
                           {WriteInPlace, System, "LANG=de_DE.UTF-8\n", unchanged},
                           {Remove, User, {}, unchanged}};
    }
    void followsTheFiles()
    {
        QFETCH(QString, lcAll);
        QFETCH(QByteArray, userAtStart);
        QFETCH(QByteArray, systemAtStart);
        QFETCH(QList<Step>, steps);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList files = {dir.filePath(QStringLiteral("home/config/locale.conf")),
                                   dir.filePath(QStringLiteral("etc/locale.conf"))};
        // The folders are there, as they are on a system; a row may take them away.
        for (const QString &file : files)
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        for (int file : {User, System})
            if (!QByteArray(file == User ? userAtStart : systemAtStart).isNull())
                QVERIFY(writeInPlace(files.at(file), file == User ? userAtStart : systemAtStart));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        if (!lcAll.isEmpty())
            environment.insert(QStringLiteral("LC_ALL"), lcAll);

        regional::RegionalSettings settings(environment, files, QString(), false);
        QSignalSpy read(&settings, &regional::RegionalSettings::localeFileRead);
        // Followed from the moment both files have been read at the start.
        if (lcAll.isEmpty())
            QTRY_COMPARE(read.size(), 2);
        QString current = lcAll.isEmpty() ? QStringLiteral("en_US") : QStringLiteral("fi_FI");
        QCOMPARE(nameOf(settings.timeLocale()), current);
        QCOMPARE(QLocale().name(), current);
        QStringList changes;
        connect(&settings, &regional::RegionalSettings::timeLocaleChanged, this,
                [&changes](const std::optional<QLocale> &locale) { changes << nameOf(locale); });
        // The moment the settings have read a file again: a change that it would cause has come
        // by then. With LC_ALL set nothing is watched, and so nothing can change.
        std::unique_ptr<QSignalSpy> settled;
        if (lcAll.isEmpty())
            settled = std::make_unique<QSignalSpy>(&settings,
                                                   &regional::RegionalSettings::localeFileRead);
        const auto settledOn = [&settled](int file) {
            for (const QList<QVariant> &arguments : *settled)
                if (arguments.at(0).toInt() == file)
                    return true;
            return false;
        };
        std::unique_ptr<QFile> writer;

        for (const Step &step : steps) {
            const QString path = files.at(step.file);
            const QString folder = QFileInfo(path).path();
            const QString &other = files.at(step.file == User ? System : User);
            const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/locale.conf"));
            changes.clear();
            if (settled)
                settled->clear();
            switch (step.action) {
            case WriteInPlace:
                QVERIFY(writeInPlace(path, step.contents));
                break;
            case RenameOver:
                QVERIFY(renameOver(path, step.contents));
                break;
            case Remove:
                QVERIFY(removeAll(path));
                break;
            case RemoveFolder:
                QVERIFY(removeAll(folder));
                break;
            case SwapInFolder:
                QVERIFY(swapInFolder(path));
                break;
            case SwapInFifo:
                QVERIFY(swapInFifo(path));
                break;
            case HoldOpen:
                writer = std::make_unique<QFile>(path);
                QVERIFY(QDir().mkpath(folder));
                QVERIFY(writer->open(QIODevice::WriteOnly | QIODevice::Truncate));
                QVERIFY(writer->write(step.contents) == step.contents.size() && writer->flush());
                break;
            case Close:
                QVERIFY(writer->write(step.contents) == step.contents.size());
                writer.reset();
                break;
            case WriteElsewhere:
                QVERIFY(writeInPlace(elsewhere, step.contents));
                break;
            }
            if (!step.gives.isNull()) {
                QTRY_COMPARE(changes, QStringList{step.gives});
                current = step.gives;
            } else if (settled) {
                // Where the step leaves nothing for the watch to report yet, the other file
                // rewritten as it is: reported after the step, and changing nothing itself.
                const bool quietStep = step.action == HoldOpen || step.action == WriteElsewhere;
                if (quietStep)
                    QVERIFY(writeInPlace(other, regional::readSmallRegularFile(other)));
                const int proof = quietStep ? (step.file == User ? System : User) : step.file;
                QTRY_VERIFY(settledOn(proof));
                QCOMPARE(changes, QStringList());
            }
            QCOMPARE(nameOf(settings.timeLocale()), current);
            // The new locale is the application's default; no locale at all means the C locale.
            QCOMPARE(QLocale().name(), current == noLocale ? QStringLiteral("C") : current);
        }
    }

    // The zone file is followed too, LC_ALL or not: once it is replaced, the C library has read
    // the zone again before the settings say so.
    void followsTheZoneFile_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::newRow("LC_ALL unset") << "";
        QTest::newRow("LC_ALL set") << "fi_FI.UTF-8";
    }
    void followsTheZoneFile()
    {
        QFETCH(QString, lcAll);
        QTemporaryDir dir;
        const QString zone = dir.filePath(QStringLiteral("etc/localtime"));
        QVERIFY(writeInPlace(zone, "TZif2 a zone, as far as the watch can tell"));
        QProcessEnvironment environment;
        if (!lcAll.isEmpty())
            environment.insert(QStringLiteral("LC_ALL"), lcAll);
        regional::RegionalSettings settings(
            environment, {dir.filePath(QStringLiteral("etc/locale.conf"))}, zone, false);
        QSignalSpy changed(&settings, &regional::RegionalSettings::timeZoneChanged);
        // Replaced again until it is seen: the watch is set in the background.
        QTRY_VERIFY((renameOver(zone, "TZif2 another zone"), !changed.isEmpty()));
        QCOMPARE(regional::RegionalSettings::followedZoneFile(environment),
                 QStringLiteral("/etc/localtime"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(regional::RegionalSettings::followedZoneFile(environment), QString());
    }
};

QTEST_GUILESS_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
