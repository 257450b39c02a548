// SPDX-License-Identifier: MIT
// The file watch: what happens to a watched path in a folder of the test's own, and whether the
// watch reports it, only once it is quiet, and goes on following the path afterwards.
#include "regional/FileWatch.h"
#include "tests/support/FileOperations.h"

#include <QDir>
#include <QFile>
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
                                  regional::FileWatch::writerMs + 3000);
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
        QTRY_COMPARE_WITH_TIMEOUT(read, last, regional::FileWatch::writerMs + 3000);
    }

    // The kernel tells of a writer's close a moment before it lets go of the file, so the close
    // can be read together with the file's making while the kernel still sees the writer. The
    // watch cannot count on another event then: it asks after the writer again and reports the
    // file once the writer has gone, not only when it gives up waiting.
    void asksAgainAfterAWriterWhoseCloseWasRead_data()
    {
        QTest::addColumn<bool>("newFolder");
        QTest::newRow("a file made in its folder") << false;
        QTest::newRow("a file made in a folder made for it") << true;
    }
    void asksAgainAfterAWriterWhoseCloseWasRead()
    {
        QFETCH(bool, newFolder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("config"));
        const QString file = folder + QStringLiteral("/locale.conf");
        if (!newFolder)
            QVERIFY(QDir().mkpath(folder));
        int asked = 0;
        // The first answer is the kernel's in that moment, whatever the writer has done.
        regional::FileWatch watch({file}, [&asked](const QByteArray &path) {
            return ++asked == 1 ? regional::Writer::Some : regional::writerOf(path);
        });
        int askedWhenSettled = 0;
        QByteArray read;
        connect(&watch, &regional::FileWatch::settled, this, [&] {
            askedWhenSettled = asked;
            read = regional::readSmallRegularFile(file);
        });

        // Made, written and closed before the watch reads a thing, so that it reads the close
        // with the making, or never hears of it at all in a folder it did not watch yet.
        QVERIFY(writeInPlace(file, "LC_TIME=fi_FI.UTF-8\n"));
        QTRY_COMPARE_WITH_TIMEOUT(read, QByteArray("LC_TIME=fi_FI.UTF-8\n"),
                                  regional::FileWatch::writerMs + 3000);
        QVERIFY2(askedWhenSettled >= 2, "reported only once it gave up waiting for the writer");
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
