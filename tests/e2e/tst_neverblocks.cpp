// SPDX-License-Identifier: MIT
// Attacks from outside that would block the program, move it, flood its log or make it leave
// something behind: sources of regional settings that never answer (a bus that accepts and is
// silent, a locale file that turns into a named pipe, a configuration folder that cannot be
// found), limits on its resources, closed standard streams, no session bus, a window manager
// started again, a flood of client messages. The window comes and the clock ticks, or the program
// ends with one line naming the cause and status 1; SIGTERM ends it with 0; and the display answers
// other clients throughout.
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString cTime = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");

QProcessEnvironment cEnvironment()
{
    // Only the system bus the test names, never the machine's own.
    return environmentWith(
        {{QStringLiteral("LC_ALL"), {}},
         {QStringLiteral("LC_TIME"), {}},
         {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), {}},
         {QStringLiteral("LANG"), QStringLiteral("C")},
         {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent")}});
}

bool ticks(const Program &program)
{
    const QString before = program.title();
    return QTest::qWaitFor([&] { return program.title() != before; }, 2500);
}

QString userLocaleConf()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf");
}

// Whether another client still gets its answers from the X server: no server grab is left held.
bool displayAnswers()
{
    return runForStatus({QStringLiteral("xprop"), QStringLiteral("-root"),
                         QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                        nullptr, 3000)
        == 0;
}

// What a standard descriptor of the running program leads to.
QString descriptorTarget(qint64 pid, int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

} // namespace

class TestNeverBlocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Descriptors handed down to the test by whoever started it would reach the program too
        // and count against its limit: under the smallest, not even the loader could open its
        // libraries.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // The rows that run the program as nobody need a copy that nobody may reach: the build
        // folder may lie under a home that only its owner may enter (/root in a chroot).
        QVERIFY(m_forNobody.isValid());
        QVERIFY(QFile::setPermissions(m_forNobody.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        QVERIFY(QFile::copy(Program::path(), programForNobody()));
        QVERIFY(QFile::setPermissions(programForNobody(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }

    void windowComesAndTicks_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::newRow("a system bus that accepts and never answers") << "silent system bus";
        QTest::newRow("a stopped system bus daemon") << "stopped system bus";
        QTest::newRow("a system bus that greets and never replies") << "deaf system bus";
        QTest::newRow("a session bus that accepts and never answers") << "silent session bus";
        QTest::newRow("a stopped session bus daemon") << "stopped session bus";
        QTest::newRow("a relative XDG_CONFIG_HOME in a folder that cannot be searched")
            << "relative XDG_CONFIG_HOME";
        QTest::newRow("a relative HOME in a folder that cannot be searched") << "relative HOME";
    }
    void windowComesAndTicks()
    {
        QFETCH(QString, attack);
        QFile::remove(userLocaleConf());
        QProcessEnvironment environment = cEnvironment();
        std::unique_ptr<SilentSocket> silent;
        std::unique_ptr<PrivateBus> stopped;
        const QString variable = attack.contains(u"session")
            ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS")
            : QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS");
        if (attack.startsWith(u"silent")) {
            silent = std::make_unique<SilentSocket>();
            QVERIFY(!silent->address().isEmpty());
            environment.insert(variable, silent->address());
        } else if (attack.startsWith(u"stopped") || attack.startsWith(u"deaf")) {
            stopped = std::make_unique<PrivateBus>(attack.startsWith(u"deaf"));
            QVERIFY2(stopped->isRunning(), "dbus-daemon (Debian dbus) did not start");
            if (attack.startsWith(u"stopped"))
                stopped->pause();
            environment.insert(variable, stopped->address());
        }

        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QStringList arguments;
        QString command = Program::path();
        if (attack.startsWith(u"relative")) {
            QVERIFY(QDir().mkdir(locked));
            if (attack.contains(u"HOME") && !attack.contains(u"XDG")) {
                environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
                environment.insert(QStringLiteral("HOME"), QStringLiteral("home"));
            } else {
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
            }
            // The program starts inside the folder and may not search it: a shell locks it behind
            // itself, and without the capabilities to pass by permissions even root may not.
            arguments = {QStringLiteral("-c"),
                         QStringLiteral("cd \"$0\" && chmod 0 . && exec \"$@\""), locked};
            if (::geteuid() == 0)
                arguments << QStringLiteral("setpriv")
                          << QStringLiteral("--bounding-set=-dac_override,-dac_read_search");
            arguments << Program::path();
            command = QStringLiteral("sh");
        }
        Program program(arguments, environment);
        program.setProgram(command);
        const bool started = program.start();
        ::chmod(QFile::encodeName(locked).constData(), 0700);
        QVERIFY2(started, "no window");
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
        QVERIFY(ticks(program));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

    void limitsAndClosedStreams_data()
    {
        QTest::addColumn<QString>("setup"); // shell commands before the program starts
        QTest::addColumn<int>("processes"); // a limit of processes, for an unprivileged user
        QTest::addColumn<QString>("cause"); // what the one line names; empty where it runs
        // Too few for the toolkit's pipes and its X connection, which then waits for an answer
        // about shared memory that never comes.
        QTest::newRow("ulimit -n 4") << "ulimit -n 4" << 0 << "ulimit -n 4";
        QTest::newRow("ulimit -n 8") << "ulimit -n 8" << 0 << "ulimit -n 8";
        QTest::newRow("ulimit -n 11") << "ulimit -n 11" << 0 << "ulimit -n 11";
        QTest::newRow("ulimit -n 12") << "ulimit -n 12" << 0 << "ulimit -n 12";
        // No room for the stack of the toolkit's D-Bus thread, for which it then waits for ever.
        QTest::newRow("ulimit -v 96 MB") << "ulimit -v 98304" << 0 << "ulimit -v 98304";
        QTest::newRow("ulimit -v 100 MB") << "ulimit -v 102400" << 0 << "ulimit -v 102400";
        // A soft limit alone is raised as far as the hard one allows.
        QTest::newRow("ulimit -Sn 11") << "ulimit -Sn 11" << 0 << "";
        QTest::newRow("ulimit -Sv 96 MB") << "ulimit -Sv 98304" << 0 << "";
        // A thread the toolkit cannot start, which it would wait for for ever.
        QTest::newRow("ulimit -u 1") << "" << 1 << "cannot start a thread";
        QTest::newRow("ulimit -u 2") << "" << 2 << "cannot start a thread";
        // Room for the main thread and three more: whether the toolkit's threads find room
        // depends on when the others end, so either the window comes or the line does, never a
        // wait.
        QTest::newRow("ulimit -u 4") << "" << 4 << "or: cannot start a thread";
        // The descriptors the program opens first would take their numbers, and what it prints
        // would go into them.
        QTest::newRow("standard streams closed") << "exec 0<&- 1>&- 2>&-" << 0 << "";
        QTest::newRow("standard output closed") << "exec 1>&-" << 0 << "";
        QTest::newRow("standard error closed") << "exec 2>&-" << 0 << "";
    }
    void limitsAndClosedStreams()
    {
        QFETCH(QString, setup);
        QFETCH(int, processes);
        QFETCH(QString, cause);
        // A cause that may be given: the window may come instead.
        const bool eitherWay = cause.startsWith(QStringLiteral("or: "));
        if (eitherWay)
            cause.remove(0, 4);
#ifdef __SANITIZE_ADDRESS__
        // The address sanitizer reserves terabytes of address space before main() begins, and
        // its leak check at the end starts a thread of its own.
        if (setup.contains(QStringLiteral("v ")) || processes > 0)
            QSKIP("a sanitized program cannot run under this limit");
#endif
        QList<int> closed;
        for (int fd = 0; fd <= 2; ++fd) {
            if (setup.contains(QStringLiteral("%1%2&-").arg(fd).arg(QChar(fd == 0 ? u'<' : u'>'))))
                closed.append(fd);
        }
        QStringList command
            = {QStringLiteral("-c"), setup + QStringLiteral("\nexec \"$@\""), QStringLiteral("sh")};
        if (processes > 0) {
            // The limit binds no one who may pass it, root included: the program runs as nobody.
            if (::geteuid() == 0)
                command << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
                        << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups");
            command << QStringLiteral("prlimit") << QStringLiteral("--nproc=%1").arg(processes)
                    << QStringLiteral("--") << programForNobody();
        } else {
            command << Program::path();
        }
        Program program(command, cEnvironment());
        program.setProgram(QStringLiteral("sh"));
        program.setWorkingDirectory(QStringLiteral("/"));
        const bool started = program.start();
        QVERIFY2(displayAnswers(), "the display is frozen");
        if (cause.isEmpty() || (eitherWay && started)) {
            QVERIFY2(started, qPrintable(program.standardError()));
            QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
            QVERIFY(ticks(program));
            for (const int fd : closed)
                QCOMPARE(descriptorTarget(program.pid(), fd), QStringLiteral("/dev/null"));
            QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
            QCOMPARE(program.waitForExit(3000), 0);
            return;
        }
        QVERIFY2(!started, "the window came");
        QCOMPARE(program.waitForExit(5000), 1);
        const QString said = program.standardError().trimmed();
        QVERIFY2(!said.contains(u'\n') && said.contains(cause), qPrintable(said));
    }

    void leavesNoBusBehind()
    {
        // libdbus's own way to a session bus where none is named: it starts one.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty(),
                 "dbus-launch (Debian dbus-x11) is not installed");
        QTemporaryDir home;
        QTemporaryDir temporary;
        QProcessEnvironment environment = cEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        // The toolkit (from Qt 6.5) says on standard error that it switched from a locale that is
        // not UTF-8; in a UTF-8 one, all that is left to read there is the program's own.
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        Program program({}, environment);
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));
        QVERIFY(ticks(program));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
        // A bus started for it would have left its address here. Without a runtime folder the
        // toolkit makes one in the temporary folder, as it says it does, and only that.
        QVERIFY2(!QFileInfo::exists(home.filePath(QStringLiteral(".dbus"))),
                 "a session bus was started");
        const QStringList left
            = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty()
                     || (left.size() == 1 && left.first().startsWith(QStringLiteral("runtime-"))),
                 qPrintable(left.join(u' ')));
    }

    void findsTheAccessibilityBusOnTheRootWindow()
    {
        // Where a desktop publishes its accessibility bus for programs without a session bus.
        PrivateBus accessibility;
        QVERIFY2(accessibility.isRunning(), "dbus-daemon (Debian dbus) did not start");
        QCOMPARE(runForStatus({QStringLiteral("xprop"), QStringLiteral("-root"),
                               QStringLiteral("-f"), QStringLiteral("AT_SPI_BUS"),
                               QStringLiteral("8s"), QStringLiteral("-set"),
                               QStringLiteral("AT_SPI_BUS"), accessibility.address()}),
                 0);
        QProcessEnvironment environment = cEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        Program program({}, environment);
        const bool started = program.start();
        QDBusConnection bus = QDBusConnection::connectToBus(accessibility.address(),
                                                            QStringLiteral("accessibility"));
        const auto programConnected = [&] {
            const QStringList names = bus.interface()->registeredServiceNames().value();
            for (const QString &name : names) {
                if (bus.interface()->servicePid(name).value() == uint(program.pid()))
                    return true;
            }
            return false;
        };
        const bool connected = started && QTest::qWaitFor(programConnected, 5000);
        QDBusConnection::disconnectFromBus(QStringLiteral("accessibility"));
        runForStatus({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("-remove"),
                      QStringLiteral("AT_SPI_BUS")});
        QVERIFY(started);
        QVERIFY2(connected, "the program is not on the accessibility bus");
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

    void windowManagerRestarted_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::newRow("openbox --replace") << false;
        QTest::newRow("openbox killed and started again") << true;
    }
    void windowManagerRestarted()
    {
        QFETCH(bool, crash);
        Program program({}, cEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));
        const QPoint place = program.outerTopLeft();
        const auto framed = [&] {
            return parentOf(program.window()) != rootWindow();
        };
        // First an openbox of the test's own takes over from the session's, so that the test can
        // see each one end.
        startWindowManager(true);
        QVERIFY(QTest::qWaitFor([&] { return !sessionWindowManagerRuns() && framed(); }, 5000));
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<QProcess> before = std::move(m_windowManager);
            if (crash) {
                // Its frame goes with it: the server hands the window back to the root.
                before->kill();
                QVERIFY(before->waitForFinished(3000));
                QVERIFY(QTest::qWaitFor([&] { return !framed(); }, 3000));
                startWindowManager(false);
            } else {
                // The one before lets the window go as it ends, the new one takes it.
                startWindowManager(true);
                QVERIFY(before->waitForFinished(5000));
            }
            QVERIFY(QTest::qWaitFor(framed, 5000));
            // Once it has had its chance to move the window back, the window is where it was.
            QVERIFY(program.titleTicked(1, sizeKeepingMs));
            QCOMPARE(program.outerTopLeft(), place);
        }
        QVERIFY2(displayAnswers(), "the display is frozen");
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

    void clientMessageFlood()
    {
        Program program({}, cEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));
        // Any client may send the window messages of a type the toolkit does not know, as many
        // as it likes.
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(c));
        constexpr char name[] = "PROJECT1_TEST_UNKNOWN_MESSAGE";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        QVERIFY(atom);
        const auto window = xcb_window_t(program.window().toULong());
        constexpr int messages = 2000;
        for (int i = 0; i < messages; ++i) {
            xcb_client_message_event_t event = {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = atom->atom;
            event.data.data32[0] = uint32_t(i);
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&event));
        }
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::free(atom);
        xcb_disconnect(c);
        QVERIFY(program.titleTicked(1));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
        // The first, and the count as the program ends.
        const QStringList said = program.standardError()
                                     .split(u'\n', Qt::SkipEmptyParts)
                                     .filter(QStringLiteral("client message"));
        QVERIFY2(!said.isEmpty() && said.size() <= 2, qPrintable(said.mid(0, 3).join(u'\n')));
        QVERIFY2(said.last().contains(QString::number(messages - 1)), qPrintable(said.last()));
    }

    void localeFileSwappedForANamedPipe()
    {
        // The file changes places with a named pipe over and over, as fast as it can, so that any
        // reader that checks the file first and opens it after meets the pipe in between.
        QFile::remove(userLocaleConf());
        const QString pipe = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pipe");
        QFile::remove(pipe);
        QFile file(userLocaleConf());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("LANG=C\n");
        file.close();
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        Program program({}, cEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));

        const QByteArray from = QFile::encodeName(userLocaleConf());
        const QByteArray to = QFile::encodeName(pipe);
        QDeadlineTimer storm(1500);
        int swaps = 0;
        while (!storm.hasExpired() || swaps % 2 == 0) {
            QCOMPARE(
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE),
                0);
            ++swaps;
        }
        // Now the pipe holds the file's place.
        QVERIFY(ticks(program));
        QVERIFY(program.titleMatches(cTime, 1000));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
        QFile::remove(userLocaleConf());
        QFile::remove(pipe);
    }

    // With every inotify instance of its user taken, the program checks its locale files every
    // two seconds instead, says so once, and still follows them.
    void inotifyInstancesTaken()
    {
        // The instances are counted per user, and only an unprivileged user is bound by the
        // count: the program runs as nobody, beside a helper of nobody's that holds them all.
        QStringList asNobody;
        if (::geteuid() == 0)
            asNobody << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
                     << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups");
        else
            QSKIP("needs root to run as nobody");
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(asNobody.takeFirst(),
                     asNobody
                         + QStringList{QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                                       QStringLiteral("import ctypes, sys\n"
                                                      "libc = ctypes.CDLL(None)\n"
                                                      "held = []\n"
                                                      "while libc.inotify_init() >= 0:\n"
                                                      "    held.append(1)\n"
                                                      "print(len(held), flush=True)\n"
                                                      "sys.stdin.read()\n")});
        QVERIFY2(holder.waitForReadyRead(10000), "the helper took no instances");
        const auto release = qScopeGuard([&holder] {
            holder.closeWriteChannel();
            if (!holder.waitForFinished(3000))
                holder.kill();
            holder.waitForFinished(3000);
        });
        QTemporaryDir home;
        QVERIFY(QFile::setPermissions(home.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        const QString conf = home.filePath(QStringLiteral("locale.conf"));
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("LANG=C\n");
        file.close();
        QProcessEnvironment environment = cEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        Program program(asNobody << programForNobody(), environment);
        program.setProgram(QStringLiteral("setpriv"));
        program.setWorkingDirectory(QStringLiteral("/"));
        QVERIFY2(program.start(), "no window");
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("LC_TIME=fi_FI.UTF-8\n");
        file.close();
        static const QString finnish
            = QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$");
        QVERIFY2(program.titleMatches(finnish, 8000), qPrintable(program.title()));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
        const QString said = program.standardError();
        QCOMPARE(said.count(QStringLiteral("no inotify watch")), 1);
        QVERIFY2(said.contains(QStringLiteral("checked every 2 seconds")), qPrintable(said));
    }

private:
    QString programForNobody() const
    {
        return m_forNobody.filePath(QStringLiteral("Project1"));
    }
    // A window's parent, as xwininfo names it: a frame, or the root window.
    static QString parentOf(const QString &window)
    {
        static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
        return parent
            .match(run({QStringLiteral("xwininfo"), QStringLiteral("-children"),
                        QStringLiteral("-id"), window}))
            .captured(1);
    }
    // Whether the session's own window manager, a child of this process as the test's own is,
    // still runs.
    bool sessionWindowManagerRuns() const
    {
        const qint64 own = m_windowManager ? m_windowManager->processId() : 0;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
            if (pid.toLongLong() == own || !file.open(QIODevice::ReadOnly))
                continue;
            // pid (name) state parent ...
            const QByteArray stat = file.readAll();
            const QList<QByteArray> after = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (stat.contains("(openbox)") && after.size() > 1 && after[0] != "Z"
                && after[1].toLongLong() == QCoreApplication::applicationPid())
                return true;
        }
        return false;
    }
    static QString rootWindow()
    {
        static const QRegularExpression root(QStringLiteral("Window id: (0x[0-9a-f]+)"));
        return root.match(run({QStringLiteral("xwininfo"), QStringLiteral("-root")})).captured(1);
    }
    // An openbox of the test's own, which the tests after this one keep; it takes over from the
    // one that runs where asked.
    void startWindowManager(bool replace)
    {
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->setProcessEnvironment(
            environmentWith({{QStringLiteral("HOME"), m_windowManagerHome.path()}}));
        m_windowManager->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_windowManager->setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments = {QStringLiteral("--sm-disable")};
        if (replace)
            arguments << QStringLiteral("--replace");
        m_windowManager->start(QStringLiteral("openbox"), arguments);
        QVERIFY2(m_windowManager->waitForStarted(5000), "openbox did not start");
    }

    QTemporaryDir m_forNobody;
    QTemporaryDir m_windowManagerHome;
    std::unique_ptr<QProcess> m_windowManager;
};

XSESSION_TEST_MAIN(TestNeverBlocks, 96)
#include "tst_neverblocks.moc"
