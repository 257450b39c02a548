// SPDX-License-Identifier: MIT
#include "platform/BusProbe.h"

#include <QTest>

using namespace platform;

class TestBusProbe : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("abstract");
        QTest::newRow("path") << QByteArray("unix:path=/run/dbus/system_bus_socket") << true
                              << QByteArray("/run/dbus/system_bus_socket") << false;
        QTest::newRow("abstract with a guid") << QByteArray("unix:abstract=/tmp/dbus-x,guid=0123")
                                              << true << QByteArray("/tmp/dbus-x") << true;
        QTest::newRow("escaped") << QByteArray("unix:path=/tmp/a%20b") << true
                                 << QByteArray("/tmp/a b") << false;
        QTest::newRow("the first usable of a list")
            << QByteArray("tcp:host=localhost,port=1;unix:guid=1,path=/tmp/s") << true
            << QByteArray("/tmp/s") << false;
        QTest::newRow("none usable")
            << QByteArray("tcp:host=localhost,port=1") << false << QByteArray() << false;
        QTest::newRow("set aside") << QByteArray("disabled:") << false << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray(";;unix:=,=;") << false << QByteArray() << false;
    }
    void addresses()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, found);
        QFETCH(QByteArray, name);
        QFETCH(bool, abstract);
        const std::optional<BusSocket> socket = busSocketOf(address);
        QCOMPARE(socket.has_value(), found);
        if (found) {
            QCOMPARE(socket->name, name);
            QCOMPARE(socket->abstract, abstract);
        }
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("answer");
        QTest::newRow("nothing yet") << QByteArray() << int(BusAnswer::None);
        QTest::newRow("half a line") << QByteArray("OK 12") << int(BusAnswer::None);
        QTest::newRow("logged on, no reply yet")
            << QByteArray("OK 1234\r\n") << int(BusAnswer::None);
        // A message with no header fields and no body: type, then lengths of zero.
        const auto message = [](char type) {
            return QByteArray("l", 1) + type + QByteArray("\0\1\0\0\0\0\1\0\0\0\0\0\0\0", 14);
        };
        QTest::newRow("replied") << QByteArray("OK 1234\r\n") + message(2)
                                 << int(BusAnswer::Answered);
        QTest::newRow("an error instead")
            << QByteArray("OK 1234\r\n") + message(3) << int(BusAnswer::Answered);
        QTest::newRow("a signal, no reply yet")
            << QByteArray("OK 1234\r\n") + message(4) << int(BusAnswer::None);
        QTest::newRow("a signal, then the reply")
            << QByteArray("OK 1234\r\n") + message(4) + message(2) << int(BusAnswer::Answered);
        QTest::newRow("half a reply") << QByteArray("OK 1234\r\nl\2\1") << int(BusAnswer::None);
        QTest::newRow("not a message")
            << QByteArray("OK 1234\r\nxxxxxxxxxxxxxxxx") << int(BusAnswer::Refused);
        QTest::newRow("rejected") << QByteArray("REJECTED EXTERNAL\r\n") << int(BusAnswer::Refused);
        QTest::newRow("endless line") << QByteArray(5000, 'x') << int(BusAnswer::Refused);
    }
    void answers()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, answer);
        QCOMPARE(int(busAnswerIn(received)), answer);
    }

    void greetingLogsOnAndSaysHello()
    {
        const QByteArray greeting = busGreeting();
        QVERIFY(greeting.startsWith(QByteArray("\0AUTH EXTERNAL ", 15)));
        const qsizetype begin = greeting.indexOf("\r\nBEGIN\r\n");
        QVERIFY(begin > 0);
        const QByteArray hello = greeting.mid(begin + 9);
        // A little-endian method call whose header is padded to eight bytes and has no body.
        QVERIFY(hello.startsWith(QByteArray("l\1\0\1\0\0\0\0\1\0\0\0", 12)));
        QCOMPARE(hello.size() % 8, 0);
        QVERIFY(hello.contains(QByteArray("Hello\0", 6)));
    }
};

QTEST_GUILESS_MAIN(TestBusProbe)
#include "tst_busprobe.moc"
