// SPDX-License-Identifier: MIT
// The event loop the program prepares for itself, and what runs on it: the toolkit's own loop,
// not glib's, with D-Bus calls and signals and file-change watching working on it.
#include "startup/Startup.h"
#include "startup/ToolkitMessages.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks that the application runs on an event dispatcher other than glib's and that outside
// events still get through it. The first slot looks at the dispatcher's type, and the other two
// make something happen, a file edit or a bus message, then spin the loop until a spy has recorded
// it or the time runs out. The slots share no data, but all depend on main() having prepared the
// environment before the application object existed.
class TestEventLoop : public QObject
{
    Q_OBJECT

private slots:
    void toolkitsOwnLoop()
    {
        // Qt's glib dispatchers carry "Glib" in their class names, so a substring check covers the
        // core one and a platform plugin's own.
        const QByteArray dispatcher
            = QCoreApplication::eventDispatcher()->metaObject()->className();
        QVERIFY2(!dispatcher.contains("Glib"), dispatcher.constData());
    }

    void fileChangesAreSeen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("locale.conf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("LANG=C\n");
        file.close();
        // The file must exist by now, since a missing path can't be watched. The directory is
        // watched too, because removing the file changes its entries.
        QFileSystemWatcher watcher({path, dir.path()});
        QSignalSpy fileChanged(&watcher, &QFileSystemWatcher::fileChanged);
        QSignalSpy directoryChanged(&watcher, &QFileSystemWatcher::directoryChanged);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("LC_TIME=de_DE.UTF-8\n");
        file.close();
        QTRY_VERIFY_WITH_TIMEOUT(fileChanged.count() > 0, 5000);
        QFile::remove(path);
        QTRY_VERIFY_WITH_TIMEOUT(directoryChanged.count() > 0, 5000);
    }

    void dbusCallsAndSignalsArrive()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        // A bus of the test's own.
        QProcess daemon;
        // With --nofork the daemon stays this child process, so terminate() reaches it.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        QVERIFY(daemon.waitForStarted());
        // Waiting for a whole line keeps readLine() from returning half an address.
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 5000);
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        {
            // The inner block drops this handle before disconnectFromBus(), as a named connection
            // stays open while handles to it remain.
            QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("own"));
            QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
            // A signal, as the regional settings follow locale1's PropertiesChanged.
            QSignalSpy acquired(this, &TestEventLoop::nameAcquired);
            // The bus signal is relayed to this object's own signal, which the spy records. This
            // has to be in place before the name is registered below.
            QVERIFY(bus.connect(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                SIGNAL(nameAcquired(QString, QString, QString))));
            // An asynchronous call, answered through the event loop.
            QDBusPendingCallWatcher call(bus.asyncCall(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"))));
            QSignalSpy finished(&call, &QDBusPendingCallWatcher::finished);
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 5000);
            QDBusPendingReply<QStringList> names = call;
            QVERIFY(names.isValid());
            QVERIFY(names.value().contains(QStringLiteral("org.freedesktop.DBus")));
            QVERIFY(bus.registerService(QStringLiteral("org.project1.EventLoopTest")));
            // Other names may change owner too, so every recorded emission is searched for this
            // one.
            QVERIFY(QTest::qWaitFor([&] {
                for (const QList<QVariant> &arguments : acquired)
                    if (arguments.at(0) == QStringLiteral("org.project1.EventLoopTest"))
                        return true;
                return false;
            }));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("own"));
        daemon.terminate();
        daemon.waitForFinished();
    }

signals:
    // Never emitted by hand: it gives the spy a signal with NameOwnerChanged's three strings.
    void nameAcquired(const QString &name, const QString &oldOwner, const QString &newOwner);
};

int main(int argc, char **argv)
{
    testsupport::XSession session(testsupport::XSession::Options{96});
    // As the program starts: its environment first, then the application object.
    qunsetenv("QT_NO_GLIB");
    // Qt picks its dispatcher while constructing the application, so this can't come later. With
    // an inherited QT_NO_GLIB cleared first, the caller's setting can't decide the result.
    startup::prepareEnvironment();
    QApplication app(argc, argv);
    startup::releaseHeldMessagesOnceRunning();
    TestEventLoop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eventloop.moc"
