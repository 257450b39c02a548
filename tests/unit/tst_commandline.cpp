// SPDX-License-Identifier: MIT
#include "startup/CommandLine.h"

#include <QTest>

#include <vector>

using platform::ShowRequest;
using startup::CommandLine;

// Checks row by row how CommandLine::take reads an argument list and what it leaves behind. A row
// in read_data gives the arguments, the four values expected in the result and the arguments
// expected to remain. read turns the strings into a writable argc and argv like those of main,
// passes them to take, then compares the returned fields and the shortened argv. The metatype
// declarations let the two enums travel through the data table as columns.
Q_DECLARE_METATYPE(ShowRequest)
Q_DECLARE_METATYPE(CommandLine::Information)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // What is read from a command line and what is left of it for the toolkit.
    void read_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ShowRequest>("request");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platformName");
        QTest::addColumn<CommandLine::Information>("information");
        QTest::addColumn<QStringList>("left");
        const auto none = CommandLine::Information::None;
        QTest::newRow("none") << QStringList{"Project1"} << ShowRequest::Normal << QByteArray()
                              << QByteArray() << none << QStringList{"Project1"};
        QTest::newRow("iconic") << QStringList{"Project1", "-iconic"}
                                << ShowRequest::MinimizedWithoutActivation << QByteArray()
                                << QByteArray() << none << QStringList{"Project1"};
        // Only the show request is taken out: the display is noted and still left in place, so
        // four arguments become three.
        QTest::newRow("maximized, others kept")
            << QStringList{"Project1", "-display", ":1", "-maximized"} << ShowRequest::Maximized
            << QByteArray(":1") << QByteArray() << none
            << QStringList{"Project1", "-display", ":1"};
        QTest::newRow("last show request wins")
            << QStringList{"Project1", "-maximized", "-iconic"}
            << ShowRequest::MinimizedWithoutActivation << QByteArray() << QByteArray() << none
            << QStringList{"Project1"};
        // A show request counts only in its exact spelling with one dash, unlike the display and
        // platform options, which may have two.
        QTest::newRow("no look-alikes")
            << QStringList{"Project1", "--iconic", "-minimized"} << ShowRequest::Normal
            << QByteArray() << QByteArray() << none
            << QStringList{"Project1", "--iconic", "-minimized"};
        QTest::newRow("two dashes, as the toolkit takes them")
            << QStringList{"Project1", "--display", ":1", "--platform", "xcb"}
            << ShowRequest::Normal << QByteArray(":1") << QByteArray("xcb") << none
            << QStringList{"Project1", "--display", ":1", "--platform", "xcb"};
        // Only the last value of each option is returned, here ":1" and "xcb", but the earlier
        // pairs stay in the list too.
        QTest::newRow("last display and platform win")
            << QStringList{"Project1", "-display", ":99999",     "-platform", "wayland",
                           "-display", ":1",       "--platform", "xcb"}
            << ShowRequest::Normal << QByteArray(":1") << QByteArray("xcb") << none
            << QStringList{"Project1", "-display", ":99999",     "-platform", "wayland",
                           "-display", ":1",       "--platform", "xcb"};
        // The word after -display is consumed as its value, so this "-iconic" neither minimizes
        // nor is removed.
        QTest::newRow("an option's value is no option")
            << QStringList{"Project1", "-display", "-iconic"} << ShowRequest::Normal
            << QByteArray("-iconic") << QByteArray() << none
            << QStringList{"Project1", "-display", "-iconic"};
        QTest::newRow("an option without its value")
            << QStringList{"Project1", "-display"} << ShowRequest::Normal << QByteArray()
            << QByteArray() << none << QStringList{"Project1", "-display"};
        // What is left of a value starts at the sign of its offset: "4000x3000+10-20" becomes
        // "+10-20", and "=1x1-0+0" loses its equals sign too and becomes "-0+0".
        QTest::newRow("a geometry's size goes, its place stays")
            << QStringList{"Project1", "-geometry", "4000x3000+10-20", "--qwindowgeometry",
                           "=1x1-0+0"}
            << ShowRequest::Normal << QByteArray() << QByteArray() << none
            << QStringList{"Project1", "-geometry", "+10-20", "--qwindowgeometry", "-0+0"};
        // With no offset left, option and value both go, a capital X being accepted as well. The
        // "-iconic" behind them must still be read after the removals.
        QTest::newRow("a geometry of a size alone goes whole")
            << QStringList{"Project1",         "--geometry", "4000x3000",
                           "-qwindowgeometry", "640X480",    "-iconic"}
            << ShowRequest::MinimizedWithoutActivation << QByteArray() << QByteArray() << none
            << QStringList{"Project1"};
        QTest::newRow("a geometry without its value")
            << QStringList{"Project1", "-geometry"} << ShowRequest::Normal << QByteArray()
            << QByteArray() << none << QStringList{"Project1", "-geometry"};
        // The first of the two wins, and both stay in the list.
        QTest::newRow("help") << QStringList{"Project1", "-iconic", "--help", "--version"}
                              << ShowRequest::MinimizedWithoutActivation << QByteArray()
                              << QByteArray() << CommandLine::Information::Help
                              << QStringList{"Project1", "--help", "--version"};
        QTest::newRow("version first")
            << QStringList{"Project1", "--version", "--help"} << ShowRequest::Normal << QByteArray()
            << QByteArray() << CommandLine::Information::Version
            << QStringList{"Project1", "--version", "--help"};
    }
    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(ShowRequest, request);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platformName);
        QFETCH(CommandLine::Information, information);
        QFETCH(QStringList, left);
        // Owns the bytes argv points to, so it has to live until the last look at argv.
        std::vector<QByteArray> storage;
        for (const QString &argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        // By reference, since a pointer into a copy would dangle after each turn of the loop.
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        // The closing null that main's argv has; argc does not count it.
        argv.push_back(nullptr);
        int argc = int(arguments.size());

        const CommandLine line = CommandLine::take(argc, argv.data());
        QCOMPARE(line.showRequest, request);
        QCOMPARE(line.display, display);
        QCOMPARE(line.platformName, platformName);
        QCOMPARE(line.information, information);
        QStringList remaining;
        for (int i = 0; i < argc; ++i)
            remaining.append(QString::fromLocal8Bit(argv[size_t(i)]));
        QCOMPARE(remaining, left);
        // The null has to move up with the arguments: in the "iconic" row argc drops from 2 to 1,
        // and argv[1], once "-iconic", must now be null.
        QCOMPARE(argv[size_t(argc)], nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
