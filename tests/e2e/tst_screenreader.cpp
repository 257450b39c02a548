// SPDX-License-Identifier: MIT
// The running program as a screen reader meets it: over the accessibility bus of a Linux desktop
// (AT-SPI) with the screen-reader flag on, read through the library screen readers use.
#include "tests/support/AccessibilityBus.h"
#include "tests/support/Program.h"
#include "tests/support/ScreenReader.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

QString dump(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString dump(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// The node reached from the application through children of these roles, each the first of its
// role; empty when there is none.
QJsonObject nodeAt(const QJsonObject &application, const QStringList &roles)
{
    QJsonObject node = application;
    for (const QString &role : roles) {
        QJsonObject next;
        for (const QJsonValue &child : node.value(QStringLiteral("children")).toArray()) {
            if (child.toObject().value(QStringLiteral("role")).toString() == role) {
                next = child.toObject();
                break;
            }
        }
        if (next.isEmpty())
            return {};
        node = next;
    }
    return node;
}

QString member(const QJsonObject &node, const char *key)
{
    return node.value(QLatin1String(key)).toString();
}

bool hasState(const QJsonObject &node, const QString &state)
{
    return node.value(QStringLiteral("states")).toArray().contains(state);
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT

private:
    // The program's application in the reader's tree, once it is there.
    QJsonObject application(Program &program, int timeoutMs = 10000)
    {
        QJsonObject tree;
        // Empty when it did not come in time, which the caller finds.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                tree = m_reader->tree(program.pid());
                return !tree.value(QStringLiteral("children")).toArray().isEmpty();
            },
            timeoutMs));
        return tree;
    }

    QJsonObject frame() { return nodeAt(application(*m_program), {QStringLiteral("frame")}); }
    QJsonObject dateField()
    {
        return ScreenReader::find(application(*m_program), QStringLiteral("spin button"));
    }

    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<ScreenReader> m_reader;
    std::unique_ptr<Program> m_program;

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<AccessibilityBus>();
        QVERIFY2(m_bus->problem().isEmpty(), qPrintable(m_bus->problem()));
        m_reader = std::make_unique<ScreenReader>();
        QVERIFY2(m_reader->start(), qPrintable(m_reader->standardError()));
        m_program = std::make_unique<Program>(QStringList{},
                                              environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(m_program->start());
        QVERIFY2(!application(*m_program).isEmpty(), "the program never came onto the bus");
    }

    void cleanupTestCase()
    {
        m_program.reset();
        m_reader.reset();
        m_bus.reset();
    }

    void tree_data()
    {
        QTest::addColumn<QStringList>("roles"); // from the application down
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        // Empty where not checked.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::newRow("the application by its title") << QStringList{} << "application"
                                                      << "^Project1$"
                                                      << ""
                                                      << "";
        // The name is checked against the title bar in frameNameFollowsTheTitle.
        QTest::newRow("the window as a frame named by the time") << QStringList{"frame"} << "frame"
                                                                 << "^\\d{1,2}:\\d\\d:\\d\\d [AP]M$"
                                                                 << ""
                                                                 << "";
        QTest::newRow("the picture as an image described by its tooltip")
            << QStringList{"frame", "image"} << "image"
            << "^Picture$"
            << "^Click Down Arrow Calendar$"
            << "";
        QTest::newRow("the date field with its value and range")
            << QStringList{"frame", "spin button"} << "spin button"
            << "^Date$"
            << "^A date from 1900-01-01 to 2050-01-01"
            << "^Sunday, July 2, 2000$";
    }
    void tree()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, text);
        const QJsonObject app = application(*m_program);
        const QJsonObject node = nodeAt(app, roles);
        QVERIFY2(!node.isEmpty(), qPrintable(dump(app)));
        QCOMPARE(member(node, "role"), role);
        QVERIFY2(QRegularExpression(name).match(member(node, "name")).hasMatch(),
                 qPrintable(member(node, "name")));
        if (!description.isEmpty())
            QVERIFY2(QRegularExpression(description).match(member(node, "description")).hasMatch(),
                     qPrintable(member(node, "description")));
        if (!text.isEmpty())
            QVERIFY2(QRegularExpression(text).match(member(node, "text")).hasMatch(),
                     qPrintable(member(node, "text")));
    }

    void frameNameFollowsTheTitle()
    {
        // Read as a reader reads it, from its own copy that change events keep up to date.
        QString title;
        QString name;
        for (int tick = 0; tick < 3; ++tick) {
            const QString before = m_program->title();
            QTRY_VERIFY_WITH_TIMEOUT(m_program->title() != before, 2000);
            QVERIFY2(
                QTest::qWaitFor(
                    [&] {
                        title = m_program->title().trimmed();
                        name = member(frame(), "name");
                        return name == title;
                    },
                    1000),
                qPrintable(QStringLiteral("frame named \"%1\", title \"%2\"").arg(name, title)));
        }
    }

    void dateFieldValueAfterAKeyPress()
    {
        const QJsonObject field = dateField();
        QVERIFY2(hasState(field, QStringLiteral("focused")), qPrintable(dump(field)));
        const QString before = member(field, "text");
        m_reader->takeEvents();
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Up")});
        QString after;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         after = member(dateField(), "text");
                         return after != before;
                     },
                     1000),
                 qPrintable(before));
        QCOMPARE(after, QStringLiteral("Monday, July 3, 2000"));
        // The reader is told, so that it can speak the new value.
        QJsonArray events;
        const QString path = member(field, "path");
        const bool told = QTest::qWaitFor(
            [&] {
                for (const QJsonValue &event : m_reader->takeEvents()) {
                    events.append(event);
                    if (member(event.toObject(), "path") == path
                        && member(event.toObject(), "type").startsWith("object:text-changed"))
                        return true;
                }
                return false;
            },
            1000);
        QVERIFY2(told, qPrintable(dump(events)));
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        QTRY_VERIFY_WITH_TIMEOUT(member(dateField(), "text") == before, 1000);
    }

    void noChatterOnTheFocusedDateField()
    {
        const QJsonObject field = dateField();
        QVERIFY2(hasState(field, QStringLiteral("focused")), qPrintable(dump(field)));
        const QString fieldPath = member(field, "path");
        const QString framePath = member(frame(), "path");
        m_reader->takeEvents();
        // Ten ticks with the focus in the field.
        QVERIFY(m_program->titleTicked(10));
        const QJsonArray events = m_reader->takeEvents();
        int frameNames = 0;
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            QVERIFY2(member(event, "path") != fieldPath, qPrintable(dump(event)));
            if (member(event, "path") == framePath
                && member(event, "type") == QLatin1String("object:property-change:accessible-name"))
                ++frameNames;
        }
        // The window told its new names all the while, about one a second, and the field nothing.
        QVERIFY2(frameNames >= 5, qPrintable(dump(events)));
        QVERIFY(hasState(dateField(), QStringLiteral("focused")));
    }

    void oneAnnouncementPerTitle()
    {
        const QString framePath = member(frame(), "path");
        m_reader->takeEvents();
        QVERIFY(m_program->titleTicked(4));
        // The last change's announcement has come too, once the title has ticked again.
        const QString last = m_program->title().trimmed();
        QVERIFY(m_program->titleTicked(1));
        QHash<QString, int> announced;
        const QJsonArray events = m_reader->takeEvents();
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            if (member(event, "path") == framePath
                && member(event, "type") == QLatin1String("object:property-change:accessible-name"))
                ++announced[member(event, "name")];
        }
        // Each name the window took was told once: neither missed nor told again by the toolkit.
        QVERIFY2(announced.size() >= 4 && announced.value(last) == 1, qPrintable(dump(events)));
        for (auto it = announced.cbegin(); it != announced.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + u'\n' + dump(events)));
    }

    void applicationNamedByTitleWhateverItIsStartedAs()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("project1"));
        QVERIFY(QFile::link(Program::path(), link));
        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        program.setProgram(link);
        QVERIFY(program.start());
        const QJsonObject app = application(program);
        QVERIFY2(!app.isEmpty(), "the program never came onto the bus");
        QCOMPARE(member(app, "name"), QStringLiteral("Project1"));
    }
};

XSESSION_TEST_MAIN(TestScreenReader, 96)
#include "tst_screenreader.moc"
