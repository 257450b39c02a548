// SPDX-License-Identifier: MIT
// The file watch: what happens to a watched path in a folder of the test's own, and whether the
// watch reports it, only once it is quiet, and goes on following the path afterwards.
#include "regional/FileWatch.h"
#include "regional/PolledStamps.h"
#include "tests/support/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

using namespace testsupport;

namespace {

// Where the watched file lives: two folders down in the test's own folder, so that the folder
// above its own can come and go too.
struct Place
{
    QString file;
    QString folder;
    QString folderAbove;
    QString elsewhere;
    // A writer that still holds the file open.
    std::unique_ptr<QFile> writer;
};

using Operation = bool (*)(Place &place);

enum Outcome {
    Reported,
    NotReported,
    // Not while a writer holds the file open, and then once it is done.
    ReportedOnceClosed,
};

bool nothing(Place &)
{
    return true;
}

bool written(Place &place)
{
    return writeInPlace(place.file, "LANG=C\n");
}

bool linkedToElsewhere(Place &place)
{
    return writeInPlace(place.elsewhere, "LANG=C\n") && QFile::link(place.elsewhere, place.file);
}

// The folder a link to a folder of that name beside the folder above, which holds a file of the
// same name, replaced in one step: a new link made beside it and renamed over it.
bool linkFolderTo(Place &place, const char *name, const QByteArray &contents = {})
{
    const QString target = place.folderAbove + QStringLiteral("/../") + QLatin1String(name);
    const QString link = place.folder + QStringLiteral(".link");
    const bool folderIsLink = QFileInfo(place.folder).isSymLink();
    return (folderIsLink || removeAll(place.folder))
        && writeInPlace(target + QStringLiteral("/locale.conf"),
                        contents.isEmpty() ? QByteArrayLiteral("LANG=") + name + "\n" : contents)
        && removeAll(link) && QFile::link(target, link)
        && ::rename(QFile::encodeName(link).constData(),
                    QFile::encodeName(place.folder).constData())
        == 0;
}

bool renameExchanging(const QString &from, const QString &to)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), RENAME_EXCHANGE)
        == 0;
}

QList<int> indices(const QSignalSpy &settled)
{
    QList<int> found;
    for (const QList<QVariant> &arguments : settled)
        found << arguments.at(0).toInt();
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Outcome)

class TestFileWatch : public QObject
{
    Q_OBJECT

private slots:
    void operations_data()
    {
        QTest::addColumn<Operation>("before");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("written in place") << Operation(written) << Operation([](Place &p) {
            return writeInPlace(p.file, "LANG=fi_FI.UTF-8\n");
        }) << Reported;
        QTest::newRow("made") << Operation(nothing) << Operation(written) << Reported;
        QTest::newRow("renamed over") << Operation(written) << Operation([](Place &p) {
            return renameOver(p.file, "LANG=fi_FI.UTF-8\n");
        }) << Reported;
        QTest::newRow("removed") << Operation(written)
                                 << Operation([](Place &p) { return QFile::remove(p.file); })
                                 << Reported;
        QTest::newRow("its folder removed")
            << Operation(written) << Operation([](Place &p) { return removeAll(p.folder); })
            << Reported;
        QTest::newRow("its folder removed and made again with the file")
            << Operation(written) << Operation([](Place &p) {
                   return removeAll(p.folder) && QDir().mkpath(p.folder) && written(p);
               })
            << Reported;
        QTest::newRow("the folder above removed and made again with the file")
            << Operation(written) << Operation([](Place &p) {
                   return removeAll(p.folderAbove) && QDir().mkpath(p.folder) && written(p);
               })
            << Reported;
        QTest::newRow("made after its folder")
            << Operation([](Place &p) { return removeAll(p.folderAbove); }) << Operation(written)
            << Reported;
        QTest::newRow("a folder swapped in")
            << Operation(written) << Operation([](Place &p) { return swapInFolder(p.file); })
            << Reported;
        QTest::newRow("a named pipe swapped in")
            << Operation(written) << Operation([](Place &p) { return swapInFifo(p.file); })
            << Reported;
        QTest::newRow("a link put in its place") << Operation(written) << Operation([](Place &p) {
            return removeAll(p.file) && linkedToElsewhere(p);
        }) << Reported;
        QTest::newRow("written through its link")
            << Operation(linkedToElsewhere)
            << Operation([](Place &p) { return writeInPlace(p.elsewhere, "LANG=fi_FI.UTF-8\n"); })
            << Reported;
        QTest::newRow("its permissions changed") << Operation(written) << Operation([](Place &p) {
            return QFile::setPermissions(p.file, QFile::ReadOwner);
        }) << Reported;
        QTest::newRow("half-written, its writer still at it")
            << Operation(written) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return p.writer->open(QIODevice::WriteOnly | QIODevice::Truncate)
                       && p.writer->write("LANG=fi") == 7 && p.writer->flush();
               })
            << ReportedOnceClosed;
        QTest::newRow("made with its folder, its writer still at it")
            << Operation([](Place &p) { return removeAll(p.folder); }) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return QDir().mkpath(p.folder) && p.writer->open(QIODevice::WriteOnly)
                       && p.writer->write("LANG=fi") == 7 && p.writer->flush();
               })
            << ReportedOnceClosed;
        QTest::newRow("made, its writer still at it")
            << Operation(nothing) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return p.writer->open(QIODevice::WriteOnly) && p.writer->write("LANG=fi") == 7
                       && p.writer->flush();
               })
            << ReportedOnceClosed;
        // A writer that never lets go is not waited for beyond FileWatch::writerMs.
        QTest::newRow("held open by its writer for good")
            << Operation(written) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return p.writer->open(QIODevice::WriteOnly | QIODevice::Append)
                       && p.writer->write("LC_TIME=C\n") == 10 && p.writer->flush();
               })
            << Reported;
        // A folder on the way put in another's place in one step, as `ln -sfn` and `mv -T` do:
        // the file is now another one, though nothing happened to either file.
        QTest::newRow("its folder a link switched to another folder")
            << Operation([](Place &p) { return linkFolderTo(p, "a"); })
            << Operation([](Place &p) { return linkFolderTo(p, "b"); }) << Reported;
        QTest::newRow("its folder a folder renamed over it")
            << Operation(written) << Operation([](Place &p) {
                   const QString other = p.folderAbove + QStringLiteral("/other");
                   return writeInPlace(other + QStringLiteral("/locale.conf"), "LANG=fi_FI.UTF-8\n")
                       && renameExchanging(other, p.folder);
               })
            << Reported;
        QTest::newRow("the folder above renamed away and made again with the file")
            << Operation(written) << Operation([](Place &p) {
                   return QDir().rename(p.folderAbove, p.folderAbove + QStringLiteral(".old"))
                       && written(p);
               })
            << Reported;
        QTest::newRow("read") << Operation(written) << Operation([](Place &p) {
            QFile file(p.file);
            return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
        }) << NotReported;
        QTest::newRow("another file beside it written")
            << Operation(written) << Operation([](Place &p) {
                   return writeInPlace(p.folder + QStringLiteral("/locale.conf.bak"), "x")
                       && renameOver(p.folder + QStringLiteral("/other.conf"), "x");
               })
            << NotReported;
        QTest::newRow("a file of its name elsewhere written") << Operation(
            written) << Operation([](Place &p) {
            return writeInPlace(QFileInfo(p.elsewhere).path() + QStringLiteral("/locale.conf"),
                                "x");
        }) << NotReported;
        QTest::newRow("a folder beside it made and removed")
            << Operation(written) << Operation([](Place &p) {
                   const QString beside = p.folder + QStringLiteral("/locale.d");
                   return QDir().mkdir(beside) && QDir().rmdir(beside);
               })
            << NotReported;
        QTest::newRow("a missing file stays missing beside others")
            << Operation(nothing) << Operation([](Place &p) {
                   return writeInPlace(p.folder + QStringLiteral("/locale.con"), "x")
                       && QFile::remove(p.folder + QStringLiteral("/locale.con"));
               })
            << NotReported;
    }
    void operations()
    {
        QFETCH(Operation, before);
        QFETCH(Operation, operation);
        QFETCH(Outcome, outcome);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Place place{dir.filePath(QStringLiteral("home/config/locale.conf")),
                    dir.filePath(QStringLiteral("home/config")),
                    dir.filePath(QStringLiteral("home")),
                    dir.filePath(QStringLiteral("elsewhere/target.conf")), nullptr};
        QVERIFY(QDir().mkpath(place.folder));
        QVERIFY(before(place));
        // A second file in the folder above, reported after anything done before it, also when
        // the watched file's own folder is new.
        const QString proof = place.folderAbove + QStringLiteral("/proof.conf");
        regional::FileWatch watch({place.file, proof});
        QSignalSpy settled(&watch, &regional::FileWatch::settled);

        QVERIFY(operation(place));
        if (outcome == Reported) {
            QTRY_VERIFY(indices(settled).contains(0));
        } else {
            // The events of the proof come after the operation's and wait the same quiet time, so
            // once the proof is reported the watch has seen the operation and settled on it.
            QVERIFY(writeInPlace(proof, "x"));
            QTRY_VERIFY(indices(settled).contains(1));
            QVERIFY2(!indices(settled).contains(0), "reported too soon");
            if (outcome == ReportedOnceClosed) {
                QVERIFY(place.writer->write("_FI.UTF-8\n") > 0);
                place.writer->close();
                QTRY_VERIFY(indices(settled).contains(0));
            }
        }
        place.writer.reset();

        // Whatever happened, the path is still followed: a file put back there is reported.
        settled.clear();
        QVERIFY(removeAll(place.file));
        QVERIFY(writeInPlace(place.file, "LANG=de_DE.UTF-8\n"));
        QTRY_VERIFY(indices(settled).contains(0));
        QCOMPARE(regional::readSmallRegularFile(place.file), QByteArray("LANG=de_DE.UTF-8\n"));
    }

    // Many changes in a row, as fast as they can be made: the watch settles on what the file
    // finally says, however the last change came.
    void settlesOnTheLastOfAStorm_data()
    {
        QTest::addColumn<QString>("storm");
        // The file held open keeps the removed folder in being for the kernel, so the folder's
        // own watch hears nothing of its removal.
        QTest::newRow("its folder removed and made again, a file in it held open") << "folder";
        QTest::newRow("the folder above removed and made again") << "folder above";
        QTest::newRow("its folder a link switched back and forth") << "link";
    }
    void settlesOnTheLastOfAStorm()
    {
        QFETCH(QString, storm);
        QTemporaryDir dir;
        Place place{dir.filePath(QStringLiteral("home/config/locale.conf")),
                    dir.filePath(QStringLiteral("home/config")),
                    dir.filePath(QStringLiteral("home")), QString(), nullptr};
        QVERIFY(written(place));
        regional::FileWatch watch({place.file});
        QByteArray read;
        connect(&watch, &regional::FileWatch::settled, this,
                [&] { read = regional::readSmallRegularFile(place.file); });
        constexpr int changes = 100;
        // From another thread, as another process would, while the watch goes on reading.
        std::atomic<bool> done = false;
        std::atomic<bool> failed = false;
        std::thread stormer([&] {
            std::unique_ptr<QFile> held;
            for (int i = 1; i <= changes && !failed; ++i) {
                const QByteArray contents
                    = QByteArrayLiteral("LANG=C.") + QByteArray::number(i) + '\n';
                if (storm == u"link") {
                    failed = !linkFolderTo(place, i % 2 ? "a" : "b")
                        || !writeInPlace(place.file, contents);
                    continue;
                }
                failed = !removeAll(storm == u"folder" ? place.folder : place.folderAbove)
                    || !QDir().mkpath(place.folder);
                if (storm == u"folder") {
                    held = std::make_unique<QFile>(place.folder + QStringLiteral("/held"));
                    failed = failed || !held->open(QIODevice::WriteOnly);
                }
                failed = failed || !writeInPlace(place.file, contents);
            }
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        stormer.join();
        QVERIFY(!failed);
        QTRY_COMPARE_WITH_TIMEOUT(read,
                                  QByteArrayLiteral("LANG=C.") + QByteArray::number(changes) + '\n',
                                  regional::FileWatch::Timing().writerQuietMs + 3000);
        // The last change brings a file that was there before, in a folder moved or linked in,
        // which only a watch on the folders above can see.
        const QByteArray last = "LANG=C.final\n";
        if (storm == u"link") {
            QVERIFY(linkFolderTo(place, "final", last));
        } else {
            const QString moved = storm == u"folder" ? place.folder : place.folderAbove;
            const QString ready = moved + QStringLiteral(".ready");
            QVERIFY(writeInPlace(ready + place.file.mid(moved.size()), last));
            QVERIFY(QDir().rename(moved, moved + QStringLiteral(".old")));
            QVERIFY(QDir().rename(ready, moved));
        }
        QTRY_COMPARE_WITH_TIMEOUT(read, last, regional::FileWatch::Timing().writerQuietMs + 3000);
    }

    // A file whose writer has closed it, or that was renamed into place, is whole: it is
    // reported at once, however long a writer that still holds a file would be waited for. Only
    // a file still being written waits, until its writer closes it.
    void wholeFileReportedAtOnce_data()
    {
        QTest::addColumn<Operation>("before");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("stillWritten");
        QTest::newRow("written in place and closed")
            << Operation(written) << Operation(written) << false;
        QTest::newRow("made, written and closed")
            << Operation(nothing) << Operation(written) << false;
        QTest::newRow("renamed over") << Operation(written) << Operation([](Place &p) {
            return renameOver(p.file, "LANG=fi_FI.UTF-8\n");
        }) << false;
        // Made without a name and linked in, closed only after it has its name.
        QTest::newRow("made whole in one step, as QSaveFile does") << Operation(
            nothing) << Operation([](Place &p) {
            QSaveFile file(p.file);
            return file.open(QIODevice::WriteOnly) && file.write("LANG=C\n") == 7 && file.commit();
        }) << false;
        QTest::newRow("written, its writer still at it")
            << Operation(written) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return p.writer->open(QIODevice::WriteOnly | QIODevice::Truncate)
                       && p.writer->write("LANG=fi") == 7 && p.writer->flush();
               })
            << true;
        QTest::newRow("made, its writer still at it")
            << Operation(nothing) << Operation([](Place &p) {
                   p.writer = std::make_unique<QFile>(p.file);
                   return p.writer->open(QIODevice::WriteOnly) && p.writer->write("LANG=fi") == 7
                       && p.writer->flush();
               })
            << true;
    }
    void wholeFileReportedAtOnce()
    {
        QFETCH(Operation, before);
        QFETCH(Operation, operation);
        QFETCH(bool, stillWritten);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Place place{dir.filePath(QStringLiteral("config/locale.conf")),
                    dir.filePath(QStringLiteral("config")), dir.path(), QString(), nullptr};
        QVERIFY(QDir().mkpath(place.folder));
        QVERIFY(before(place));
        // Far longer than any test waits: a report can only come from a whole file.
        const QString proof = place.folder + QStringLiteral("/proof");
        regional::FileWatch watch({place.file, proof}, {3600 * 1000, 2000}, false);
        QVERIFY(!watch.polls());
        QByteArray read;
        bool proofSettled = false;
        connect(&watch, &regional::FileWatch::settled, this, [&](int index) {
            if (index == 0)
                read = regional::readSmallRegularFile(place.file);
            else
                proofSettled = true;
        });
        QVERIFY(operation(place));
        if (stillWritten) {
            // A file beside it, closed after the write: once it is reported, the write has been
            // seen.
            QVERIFY(writeInPlace(proof, "x"));
            QTRY_VERIFY(proofSettled);
            QVERIFY2(read.isEmpty(), "a file still being written was read");
            QVERIFY(place.writer->write("_FI.UTF-8\n") > 0);
            place.writer->close();
        }
        QTRY_VERIFY(read.startsWith("LANG="));
        QVERIFY(read.endsWith('\n'));
        place.writer.reset();
    }

    // Without inotify, the paths are looked at every so often: a path is reported once what it
    // leads to looks different from what was last reported at two looks in a row.
    void polledStamps()
    {
        using Stamp = regional::PolledStamps::Stamp;
        regional::PolledStamps polled(2);
        const Stamp a{true, true, 1, 10, 7, 100, 100};
        Stamp b = a;
        b.modifiedNs = 200;
        Stamp c = b;
        c.size = 8;
        const Stamp missing;
        QCOMPARE(polled.check({a, missing}), QList<int>()); // the first look is the start
        QCOMPARE(polled.check({a, missing}), QList<int>());
        QCOMPARE(polled.check({b, missing}), QList<int>()); // still being written, maybe
        QCOMPARE(polled.check({c, a}), QList<int>());
        QCOMPARE(polled.check({c, a}), QList<int>({0, 1}));
        QCOMPARE(polled.check({c, a}), QList<int>());
        // Back to what was reported before the change settled: nothing to read.
        QCOMPARE(polled.check({b, a}), QList<int>());
        QCOMPARE(polled.check({c, a}), QList<int>());
        QCOMPARE(polled.check({c, missing}), QList<int>());
        QCOMPARE(polled.check({c, missing}), QList<int>({1}));
    }

    // The watch that polls follows a path as the inotify one does, files replaced, removed,
    // linked or their folder swapped.
    void pollsWithoutInotify_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("written in place") << Operation(written);
        QTest::newRow("renamed over")
            << Operation([](Place &p) { return renameOver(p.file, "LANG=fi_FI.UTF-8\n"); });
        QTest::newRow("removed") << Operation([](Place &p) { return QFile::remove(p.file); });
        QTest::newRow("its folder removed")
            << Operation([](Place &p) { return removeAll(p.folder); });
        QTest::newRow("a link put in its place")
            << Operation([](Place &p) { return removeAll(p.file) && linkedToElsewhere(p); });
    }
    void pollsWithoutInotify()
    {
        QFETCH(Operation, operation);
        QTemporaryDir dir;
        Place place{dir.filePath(QStringLiteral("home/config/locale.conf")),
                    dir.filePath(QStringLiteral("home/config")),
                    dir.filePath(QStringLiteral("home")),
                    dir.filePath(QStringLiteral("elsewhere/target.conf")), nullptr};
        QVERIFY(writeInPlace(place.file, "LANG=C.old\n"));
        regional::FileWatch watch({place.file}, {2000, 20}, true);
        QVERIFY(watch.polls());
        QSignalSpy settled(&watch, &regional::FileWatch::settled);
        // Looks come and go while nothing happens.
        QTest::qWait(100);
        QCOMPARE(settled.size(), 0);
        QVERIFY(operation(place));
        QTRY_COMPARE(settled.size(), 1);
        QTest::qWait(100);
        QCOMPARE(settled.size(), 1);
    }

    // What a watched path holds, read without blocking whatever it is.
    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<Operation>("make");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("a file") << Operation(written) << QByteArray("LANG=C\n");
        QTest::newRow("missing") << Operation(nothing) << QByteArray();
        QTest::newRow("a folder") << Operation([](Place &p) { return QDir().mkdir(p.file); })
                                  << QByteArray();
        QTest::newRow("a named pipe with a writer") << Operation([](Place &p) {
            if (::mkfifo(QFile::encodeName(p.file).constData(), 0644) != 0)
                return false;
            // Opened for writing without blocking needs a reader: the test's own.
            p.writer = std::make_unique<QFile>(p.file);
            return p.writer->open(QIODevice::ReadWrite) && p.writer->write("LANG=C\n") > 0
                && p.writer->flush();
        }) << QByteArray();
        QTest::newRow("a link to a file") << Operation(linkedToElsewhere) << QByteArray("LANG=C\n");
    }
    void readsOnlyRegularFiles()
    {
        QFETCH(Operation, make);
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        Place place{dir.filePath(QStringLiteral("locale.conf")), dir.path(), dir.path(),
                    dir.filePath(QStringLiteral("elsewhere/target.conf")), nullptr};
        QVERIFY(make(place));
        QCOMPARE(regional::readSmallRegularFile(place.file), contents);
    }
};

QTEST_GUILESS_MAIN(TestFileWatch)
#include "tst_filewatch.moc"
