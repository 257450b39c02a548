// SPDX-License-Identifier: MIT
// The running program as a screen reader meets it: over the accessibility bus of a Linux desktop
// (AT-SPI) with the screen-reader flag on, read through the library screen readers use.
#include "tests/support/AccessibilityBus.h"
#include "tests/support/Program.h"
#include "tests/support/ScreenReader.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace testsupport;

namespace {

// The JSON text of a node for a failure's message. An empty node still gives a pair of braces, so
// the message shows that nothing was read.
QString dump(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// The same for a list of events. Where the list may be long, brief() is used instead, one line an
// event.
QString dump(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// Events one a line, for a failure's message, which the test library cuts short.
QString brief(const QJsonArray &events)
{
    QString lines;
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        // One event comes out as: object:state-changed:focused 1 table cell "Monday, July 3,
        // 2000". A member the event lacks prints as nothing, or as 0 for detail1. Role and name go
        // in with one arg() call, so that a percent sign in the role is not taken as the place for
        // the name.
        lines += QStringLiteral("%1 %2 %3 \"%4\"\n")
                     .arg(event.value(QStringLiteral("type")).toString())
                     .arg(event.value(QStringLiteral("detail1")).toInt())
                     .arg(event.value(QStringLiteral("role")).toString(),
                          event.value(QStringLiteral("name")).toString());
    }
    return lines;
}

// The node reached from the application through children of these roles, each the first of its
// role; empty when there is none.
QJsonObject nodeAt(const QJsonObject &application, const QStringList &roles)
{
    // With no roles the application itself is the answer, which the first row of tree_data relies
    // on.
    QJsonObject node = application;
    for (const QString &role : roles) {
        QJsonObject next;
        // Only the first child of the role is followed and there is no way back: if the first
        // frame held no spin button, a second frame would not be tried.
        for (const QJsonValue &child : node.value(QStringLiteral("children")).toArray()) {
            if (child.toObject().value(QStringLiteral("role")).toString() == role) {
                next = child.toObject();
                break;
            }
        }
        // A missing role ends the walk with an empty object, from which member() reads empty
        // strings, so a caller's comparison with a real name fails.
        if (next.isEmpty())
            return {};
        node = next;
    }
    return node;
}

// A string member of a node or event. A missing key, or one that holds something other than a
// string, reads as an empty string.
QString member(const QJsonObject &node, const char *key)
{
    return node.value(QLatin1String(key)).toString();
}

// Compares whole entries of the state list, so "focused" is not found in "focusable". A node
// without states, or an empty one, has none.
bool hasState(const QJsonObject &node, const QString &state)
{
    return node.value(QStringLiteral("states")).toArray().contains(state);
}

// A date as the date-time value counts it, in days since 1899-12-30.
double dayNumber(QDate date)
{
    // Counts from 0 at 1899-12-30, so 1900-01-01 is 2, 2000-07-02 is 36709 and 2050-01-01 is
    // 54789.
    return double(QDate(1899, 12, 30).daysTo(date));
}

// The number the field gives as its value. Where there is none the answer is -1, which lies below
// the field's minimum of 2 and so equals no date a test waits for.
double currentValue(const QJsonObject &node)
{
    return node.value(QStringLiteral("value"))
        .toObject()
        .value(QStringLiteral("current"))
        .toDouble(-1);
}

// Whether an event tells a new value, under either of two names. The second is matched by its
// start, since more may follow it in the type.
bool isValueChange(const QJsonObject &event)
{
    const QString type = member(event, "type");
    return type == QLatin1String("object:property-change:accessible-value")
        || type.startsWith(QLatin1String("object:value-changed"));
}

} // namespace

// Drives the program with key presses and pointer moves from xdotool, then reads what reached the
// accessibility bus: the tree, the object with the focus, and the events. One bus, one reader and
// one program serve the whole run. Tests on that shared program count on finding it at Sunday,
// July 2, 2000, with the focus in the date field and the weekday as its current part, so a test
// that changes the date or the part puts it back. Tests that need another language, environment or
// file name, or that close the calendar in many ways, start a program of their own.
class TestScreenReader : public QObject
{
    Q_OBJECT

private:
    // The program's application in the reader's tree, once it is there.
    QJsonObject application(Program &program, int timeoutMs = 10000)
    {
        // Polled, since a program joins the bus some time after it starts. It counts as there once
        // it has a child, because the tests go on to its frame. The process id tells it from
        // another instance on the same bus. The last reading is returned even when the wait runs
        // out.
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

    // The events since the last call, all those the program sent before it answered the reader:
    // its answer comes after them on the bus.
    QJsonArray eventsSoFar(Program &program)
    {
        static_cast<void>(m_reader->tree(program.pid()));
        // Taking empties the reader's list, so an event is handed out once. Callers either add
        // these to the ones they took before, or drop them to start a step with an empty list. The
        // tree must be read first, or events still on their way would be missed.
        return m_reader->takeEvents();
    }

    // Reads the tree anew at each call, so the name is the current one. Polling loops depend on
    // that.
    QJsonObject frame() { return nodeAt(application(*m_program), {QStringLiteral("frame")}); }
    QJsonObject dateField() { return dateField(*m_program); }
    // The field as it is now, from a fresh reading. An object kept from an earlier call is a
    // snapshot and does not follow the date, so loops that wait for a change call this again each
    // time round.
    QJsonObject dateField(Program &program)
    {
        return ScreenReader::find(application(program), QStringLiteral("spin button"));
    }

    // Declared in the order they are made. Members are destroyed in reverse, so even without
    // cleanupTestCase the program would go first and the bus last.
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<ScreenReader> m_reader;
    std::unique_ptr<Program> m_program;

private slots:
    void initTestCase()
    {
        // The bus has to stand before the reader and the program, which both talk over it. If a
        // check in here fails, Qt Test runs none of the test functions, so they need not test
        // these pointers.
        m_bus = std::make_unique<AccessibilityBus>();
        QVERIFY2(m_bus->problem().isEmpty(), qPrintable(m_bus->problem()));
        m_reader = std::make_unique<ScreenReader>();
        QVERIFY2(m_reader->start(), qPrintable(m_reader->standardError()));
        // American English is set outright, because the tests on this program compare texts such
        // as "Sunday, July 2, 2000" and "Date" letter by letter.
        m_program = std::make_unique<Program>(QStringList{},
                                              environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(m_program->start());
        QVERIFY2(!application(*m_program).isEmpty(), "the program never came onto the bus");
    }

    void cleanupTestCase()
    {
        // In reverse order of making: the program leaves while its bus is still there, and the
        // reader before the bus it reads.
        m_program.reset();
        m_reader.reset();
        m_bus.reset();
    }

    void tree_data()
    {
        // The role is compared as it stands, while name, description and text are regular
        // expressions.
        QTest::addColumn<QStringList>("roles"); // from the application down
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        // Empty where not checked.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        // An empty path makes nodeAt() hand back the application, so this row checks the root
        // itself.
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
        // The description's pattern is open at its end, since more text follows the range;
        // ownTextsInTheMessagesLanguage compares the whole of it.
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
        // A failed walk leaves an empty node, which would say nothing, so the message shows the
        // whole tree instead.
        QVERIFY2(!node.isEmpty(), qPrintable(dump(app)));
        QCOMPARE(member(node, "role"), role);
        // match() looks for the pattern anywhere in the text. The ^ and $ in the rows are what
        // make it cover the whole name.
        QVERIFY2(QRegularExpression(name).match(member(node, "name")).hasMatch(),
                 qPrintable(member(node, "name")));
        if (!description.isEmpty())
            QVERIFY2(QRegularExpression(description).match(member(node, "description")).hasMatch(),
                     qPrintable(member(node, "description")));
        if (!text.isEmpty())
            QVERIFY2(QRegularExpression(text).match(member(node, "text")).hasMatch(),
                     qPrintable(member(node, "text")));
    }

    // The program's own texts in the language of the user's messages; the picture's description
    // is the design's hint, which stays as it stands.
    void ownTextsInTheMessagesLanguage_data()
    {
        // The date stays in the form 1900-01-01 in every row; only the words around it change.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("messages"); // LC_MESSAGES, unset where empty
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldDescription");
        QTest::addColumn<QString>("pictureName");
        QTest::newRow("German")
            << "de_DE.UTF-8"
            << ""
            << "Datum"
            << "Ein Datum vom 1900-01-01 bis zum 2050-01-01; F4 öffnet den Kalender"
            << "Bild";
        // LC_MESSAGES goes before LANG for the language of texts, so the field is named in Finnish
        // although LANG asks for English.
        QTest::newRow("Finnish messages in an English session")
            << "en_US.UTF-8"
            << "fi_FI.UTF-8"
            << "Päivämäärä"
            << "Päivämäärä väliltä 1900-01-01–2050-01-01; F4 avaa kalenterin"
            << "Kuva";
        // With no Japanese texts to use, the field and the picture are expected to fall back to
        // English.
        QTest::newRow("a language with no translation")
            << "ja_JP.UTF-8"
            << ""
            << "Date"
            << "A date from 1900-01-01 to 2050-01-01; F4 opens the calendar"
            << "Picture";
    }
    void ownTextsInTheMessagesLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, messages);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldDescription);
        QFETCH(QString, pictureName);
        QProcessEnvironment environment = environmentWithLang(lang);
        // Taken out first, so that in a row with no messages language of its own LANG decides, and
        // not a value the environment already held.
        environment.remove(QStringLiteral("LC_MESSAGES"));
        if (!messages.isEmpty())
            environment.insert(QStringLiteral("LC_MESSAGES"), messages);
        // The environment is fixed when a process starts, so the shared program cannot serve here
        // and each row starts its own.
        Program program({}, environment);
        QVERIFY(program.start());
        const QJsonObject app = application(program);
        const QJsonObject field
            = nodeAt(app, {QStringLiteral("frame"), QStringLiteral("spin button")});
        QCOMPARE(member(field, "name"), fieldName);
        QCOMPARE(member(field, "description"), fieldDescription);
        const QJsonObject picture = nodeAt(app, {QStringLiteral("frame"), QStringLiteral("image")});
        QCOMPARE(member(picture, "name"), pictureName);
        // The same text in every row, since the hint is not translated.
        QCOMPARE(member(picture, "description"), QStringLiteral("Click Down Arrow Calendar"));
    }

    void frameNameFollowsTheTitle()
    {
        // Read as a reader reads it, from its own copy that change events keep up to date.
        QString title;
        QString name;
        for (int tick = 0; tick < 3; ++tick) {
            // The title is a clock that changes about once a second. Waiting for a change first
            // gives the rest of the loop most of a second before the next one.
            const QString before = m_program->title();
            QTRY_VERIFY_WITH_TIMEOUT(m_program->title() != before, 2000);
            QVERIFY2(
                QTest::qWaitFor(
                    [&] {
                        // Title and name are read one after the other, so a tick may fall between
                        // them: the title says 10:00:01 and the name already 10:00:02. That poll
                        // fails and the next reads both again. The title is trimmed because the
                        // frame's name has no spaces around it.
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
        // The key below goes to whatever has the focus, so without it in the field the test would
        // measure something else.
        QVERIFY2(hasState(field, QStringLiteral("focused")), qPrintable(dump(field)));
        const QString before = member(field, "text");
        // Drops what came before the key, so that the events counted below belong to it.
        m_reader->takeEvents();
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Up")});
        QString after;
        // The key is handled in the program's own time, so the tree is read until the text
        // differs. Up on the weekday is one day on: Sunday, July 2 becomes Monday, July 3.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         after = member(dateField(), "text");
                         return after != before;
                     },
                     1000),
                 qPrintable(before));
        QCOMPARE(after, QStringLiteral("Monday, July 3, 2000"));
        // The reader is told, so that it can speak the new value, and nothing else: a reader
        // would say each thing it is told before the date.
        QJsonArray events;
        // The path is what names an object on the bus. Events are matched by it, because a name
        // can change and a role can be shared.
        const QString path = member(field, "path");
        // The text in the tree and the event about it reach the reader by different ways, so a
        // changed text does not yet mean that the event is in. It gets a second of its own.
        const bool told = QTest::qWaitFor(
            [&] {
                for (const QJsonValue &event : m_reader->takeEvents()) {
                    events.append(event);
                    if (member(event.toObject(), "path") == path && isValueChange(event.toObject()))
                        return true;
                }
                return false;
            },
            1000);
        QVERIFY2(told, qPrintable(dump(events)));
        for (const QJsonValue &event : eventsSoFar(*m_program))
            events.append(event);
        // Nor does any other part of the field, its own text box among them; only the window
        // tells its new names meanwhile.
        const QString framePath = member(frame(), "path");
        // The window is left out because its clock may tick at any moment and tell a new name,
        // which has nothing to do with the key.
        QJsonArray toldByOthers;
        for (const QJsonValue &event : std::as_const(events)) {
            if (member(event.toObject(), "path") != framePath)
                toldByOthers.append(event);
        }
        QVERIFY2(toldByOthers.size() == 1
                     && member(toldByOthers.first().toObject(), "path") == path,
                 qPrintable(brief(toldByOthers)));
        // Puts the date back for the tests that follow, and waits until the field shows it.
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        QTRY_VERIFY_WITH_TIMEOUT(member(dateField(), "text") == before, 1000);
    }

    // A step or a typed part is told as the new date alone, once the date has changed: a
    // reader says each thing it is told, and would say the part unselected, the text put in or a
    // typed digit selected before the date.
    void aChangeIsToldAsTheNewDateAlone_data()
    {
        // The lists keys and dates run side by side: the date at a place is what the key at that
        // place must tell.
        QTest::addColumn<QStringList>("before"); // to the part, not counted
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("dates"); // told after each key; empty where nothing is
        QTest::addColumn<QStringList>("after"); // back to where the field was
        // One Tab goes from the weekday to the month. Up then turns July 2 into August 2, which is
        // a Wednesday.
        QTest::newRow("a step of the month")
            << QStringList{"Tab"} << QStringList{"Up"} << QStringList{"Wednesday, August 2, 2000"}
            << QStringList{"Down", "shift+Tab"};
        // Three Tabs lead past month and day to the year. The digits 1, 9 and 9 change nothing
        // yet; the fourth completes 1999 and is the only one to be told.
        QTest::newRow("a typed year")
            << QStringList{"Tab", "Tab", "Tab"} << QStringList{"1", "9", "9", "9"}
            << QStringList{"", "", "", "Friday, July 2, 1999"}
            << QStringList{"2", "0", "0", "0", "shift+Tab", "shift+Tab", "shift+Tab"};
    }
    void aChangeIsToldAsTheNewDateAlone()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, after);
        // Both paths are read once, before any key, and serve to sort the events of all the keys
        // below.
        const QString path = member(dateField(), "path");
        const QString framePath = member(frame(), "path");
        for (const QString &key : std::as_const(before))
            m_program->xdotool({QStringLiteral("key"), key});
        // Keys sent are only queued for the program; once its clock has ticked it has handled
        // them, and what they told is in.
        QVERIFY(m_program->titleTicked(1));
        // Throws away what the keys leading to the part told, so that the first counted key starts
        // with an empty list.
        static_cast<void>(eventsSoFar(*m_program));
        for (int i = 0; i < keys.size(); ++i) {
            m_program->xdotool({QStringLiteral("key"), keys.at(i)});
            // A key that changes the date is waited for in the tree first; eventsSoFar() then
            // fetches what was told up to that answer. A silent key has nothing to wait for.
            // Should it tell something late, that falls into the list of the next key, which
            // allows one event only.
            if (!dates.at(i).isEmpty())
                QTRY_COMPARE_WITH_TIMEOUT(member(dateField(), "text"), dates.at(i), 2000);
            QJsonArray told;
            for (const QJsonValue &event : eventsSoFar(*m_program)) {
                if (member(event.toObject(), "path") != framePath)
                    told.append(event);
            }
            const QString what = keys.at(i) + u'\n' + brief(told);
            // Nothing at all may be told here, not even by another part of the field.
            if (dates.at(i).isEmpty()) {
                QVERIFY2(told.isEmpty(), qPrintable(what));
                continue;
            }
            // One event in all, from the field itself and about its value. A selection or text
            // event beside it would make two.
            QVERIFY2(told.size() == 1, qPrintable(what));
            QCOMPARE(member(told.first().toObject(), "path"), path);
            QVERIFY2(isValueChange(told.first().toObject()), qPrintable(what));
        }
        for (const QString &key : std::as_const(after))
            m_program->xdotool({QStringLiteral("key"), key});
        // The date is back as soon as the last Down or digit has been handled, while the shift+Tab
        // keys after it change no text and may still be queued. The tick waited for below gives
        // them time, so that the next test finds the weekday current again.
        QTRY_COMPARE_WITH_TIMEOUT(member(dateField(), "text"),
                                  QStringLiteral("Sunday, July 2, 2000"), 2000);
        QVERIFY(m_program->titleTicked(1));
    }

    void noChatterOnTheFocusedDateField()
    {
        const QJsonObject field = dateField();
        QVERIFY2(hasState(field, QStringLiteral("focused")), qPrintable(dump(field)));
        const QString fieldPath = member(field, "path");
        const QString framePath = member(frame(), "path");
        // Starts the count at nothing, so an event told for an earlier key is not laid to the ten
        // ticks.
        m_reader->takeEvents();
        // Ten ticks with the focus in the field.
        QVERIFY(m_program->titleTicked(10));
        const QJsonArray events = m_reader->takeEvents();
        int frameNames = 0;
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            // Any event from the field fails, whatever its type, since a reader could speak it
            // once a second.
            QVERIFY2(member(event, "path") != fieldPath, qPrintable(dump(event)));
            if (member(event, "path") == framePath
                && member(event, "type") == QLatin1String("object:property-change:accessible-name"))
                ++frameNames;
        }
        // The window told its new names all the while, about one a second, and the field nothing.
        QVERIFY2(frameNames >= 5, qPrintable(dump(events)));
        QVERIFY(hasState(dateField(), QStringLiteral("focused")));
    }

    void dateFieldValueIsTheDate()
    {
        const QJsonObject value = dateField().value(QStringLiteral("value")).toObject();
        // The three numbers are 36709, 2 and 54789. A missing member would read as 0, which is
        // none of them.
        QCOMPARE(value.value(QStringLiteral("current")).toDouble(), dayNumber(QDate(2000, 7, 2)));
        QCOMPARE(value.value(QStringLiteral("minimum")).toDouble(), dayNumber(QDate(1900, 1, 1)));
        QCOMPARE(value.value(QStringLiteral("maximum")).toDouble(), dayNumber(QDate(2050, 1, 1)));
    }

    // Each key as a person presses it, and the date it gives, which the reader must be told of.
    void everyNewDateIsToldAsANewValue_data()
    {
        // Both lists have one entry a key. Each row ends on July 2, 2000 with the weekday current,
        // as it began.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("dates"); // after each key; empty where it stays
        QTest::newRow("steps of the weekday")
            << QStringList{"Up", "Up", "Up", "Down", "Down", "Down"}
            << QStringList{"2000-07-03", "2000-07-04", "2000-07-05",
                           "2000-07-04", "2000-07-03", "2000-07-02"};
        QTest::newRow("steps of the month") << QStringList{"Tab", "Up", "Down", "shift+Tab"}
                                            << QStringList{"", "2000-08-02", "2000-07-02", ""};
        // The year is told at the fourth digit only, first as 1999 and then as 2000 again; the
        // Tabs before and after just move between the parts.
        QTest::newRow("a typed year")
            << QStringList{"Tab", "Tab", "Tab", "1", "9",         "9",         "9",
                           "2",   "0",   "0",   "0", "shift+Tab", "shift+Tab", "shift+Tab"}
            << QStringList{"", "", "", "",           "", "", "1999-07-02",
                           "", "", "", "2000-07-02", "", "", ""};
        // Arrow keys in the open calendar change the field's date at once, a day at a time. Return
        // then only closes the calendar, so no new date is expected from it.
        QTest::newRow("days picked in the calendar")
            << QStringList{"F4", "Right", "Right", "Left", "Left", "Return"}
            << QStringList{"", "2000-07-03", "2000-07-04", "2000-07-03", "2000-07-02", ""};
    }
    void everyNewDateIsToldAsANewValue()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, dates);
        // The loop reads both lists by the same index, so a row with lists of different lengths
        // must stop here.
        QCOMPARE(keys.size(), dates.size());
        const QJsonObject field = dateField();
        QVERIFY2(hasState(field, QStringLiteral("focused")), qPrintable(dump(field)));
        const QString path = member(field, "path");
        for (int i = 0; i < keys.size(); ++i) {
            m_reader->takeEvents();
            m_program->xdotool({QStringLiteral("key"), keys.at(i)});
            // Such a key is sent and not waited for. The keys reach the program in order, so the
            // next one with a date still finds it handled.
            if (dates.at(i).isEmpty())
                continue;
            const double expected = dayNumber(QDate::fromString(dates.at(i), Qt::ISODate));
            double value = -1;
            QJsonArray events;
            bool told = false;
            const bool reached = QTest::qWaitFor(
                [&] {
                    for (const QJsonValue &event : m_reader->takeEvents()) {
                        events.append(event);
                        // Kept true once seen: takeEvents() hands an event out only once, so a
                        // later poll would not find it again while the value is still being waited
                        // for.
                        told = told
                            || (member(event.toObject(), "path") == path
                                && isValueChange(event.toObject()));
                    }
                    value = currentValue(dateField());
                    // Both are needed: a value that changed unannounced leaves the reader silent,
                    // and an announcement with the wrong number behind it would be spoken wrong.
                    return told && value == expected;
                },
                3000);
            // The dump goes in last, so that a percent sign in an event's text is not taken for a
            // place still to be filled.
            QVERIFY2(reached,
                     qPrintable(QStringLiteral("after %1: value %2 of %3, told %4\n%5")
                                    .arg(keys.at(i))
                                    .arg(value)
                                    .arg(expected)
                                    .arg(told)
                                    .arg(dump(events))));
        }
        // Polled, because the last key may be one that was not waited for, such as the Return that
        // closes the calendar.
        QTRY_VERIFY_WITH_TIMEOUT(hasState(dateField(), QStringLiteral("focused")), 2000);
    }

    // The open calendar as the reader says it: the day with the focus, once a key, named with
    // its weekday, month and year, in the table named by the month and year of the page.
    void calendarSaysItsDays_data()
    {
        // The three lists run side by side, starting with F4, which opens the calendar on the
        // field's date.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("months");
        // Next and Prior are the Page Down and Page Up keys and turn a month: July 3 to August 3
        // and back. Down and Up move a week, from July 3 to July 10 and back.
        QTest::newRow("American English")
            << "en_US.UTF-8" << QStringList{"F4", "Right", "Next", "Prior", "Down", "Up"}
            << QStringList{"Sunday, July 2, 2000",     "Monday, July 3, 2000",
                           "Thursday, August 3, 2000", "Monday, July 3, 2000",
                           "Monday, July 10, 2000",    "Monday, July 3, 2000"}
            << QStringList{"July 2000", "July 2000", "August 2000",
                           "July 2000", "July 2000", "July 2000"};
        // 2 February and 2 March 2001 stand in the same place on their pages.
        QTest::newRow("to a day in the same place")
            << "en_US.UTF-8"
            << QStringList{"F4", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next"}
            << QStringList{"Sunday, July 2, 2000",        "Wednesday, August 2, 2000",
                           "Saturday, September 2, 2000", "Monday, October 2, 2000",
                           "Thursday, November 2, 2000",  "Saturday, December 2, 2000",
                           "Tuesday, January 2, 2001",    "Friday, February 2, 2001",
                           "Friday, March 2, 2001"}
            << QStringList{"July 2000",    "August 2000",   "September 2000",
                           "October 2000", "November 2000", "December 2000",
                           "January 2001", "February 2001", "March 2001"};
        // The German row checks that weekday, month and word order follow the language in the day
        // names as well as in the table's.
        QTest::newRow("German") << "de_DE.UTF-8" << QStringList{"F4", "Next"}
                                << QStringList{"Sonntag, 2. Juli 2000", "Mittwoch, 2. August 2000"}
                                << QStringList{"Juli 2000", "August 2000"};
    }
    void calendarSaysItsDays()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, days);
        QFETCH(QStringList, months);
        Program program({}, environmentWithLang(lang));
        QVERIFY(program.start());
        QVERIFY2(!application(program).isEmpty(), "the program never came onto the bus");
        // The shared program has a window on the same display, and keys go to the active one. With
        // --sync xdotool returns only once this window is active.
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        // The page the calendar opens on does not count as a new one, so the first key needs no
        // event about the table's name.
        QString month = months.constFirst();
        for (int i = 0; i < keys.size(); ++i) {
            m_reader->takeEvents();
            program.xdotool({QStringLiteral("key"), keys.at(i)});
            QJsonObject focus;
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             // Asked for again at each poll, as the focus moves some time after
                             // the key. The name must be the full date, so a day of the same
                             // number in another month does not pass.
                             focus = m_reader->focus();
                             return member(focus, "name") == days.at(i);
                         },
                         5000),
                     qPrintable(keys.at(i) + QLatin1Char('\n') + dump(focus)));
            QCOMPARE(member(focus, "role"), QStringLiteral("table cell"));
            // The reader gives the parent inside the focused object, so no second reading is
            // needed, during which the focus could have moved.
            const QJsonObject table = focus.value(QStringLiteral("parent")).toObject();
            QCOMPARE(member(table, "role"), QStringLiteral("table"));
            QCOMPARE(member(table, "name"), months.at(i));
            // The reader reads no row: the table offers none.
            QVERIFY2(!focus.contains(QStringLiteral("columnHeaders")), qPrintable(dump(focus)));
            // A move tells the day it comes to, once, and no other.
            QJsonArray events;
            int daysTold = 0;
            for (const QJsonValue &value : eventsSoFar(program)) {
                const QJsonObject event = value.toObject();
                events.append(event);
                // A detail1 of 1 means the focus was gained and 0 that it was lost. The cell left
                // behind may tell its loss, and that is not counted.
                if (member(event, "type") != QLatin1String("object:state-changed:focused")
                    || event.value(QStringLiteral("detail1")).toInt() != 1
                    || member(event, "role") != QLatin1String("table cell"))
                    continue;
                ++daysTold;
                QCOMPARE(member(event, "name"), days.at(i));
            }
            // None would leave the reader silent after the key; two would make it say a day twice
            // or name one passed on the way.
            QVERIFY2(daysTold == 1, qPrintable(keys.at(i) + u'\n' + brief(events)));
            // In the American row only Next and Prior go past this point: to August, and back to
            // July.
            if (months.at(i) == month)
                continue;
            // A new page is told by the table's new name too.
            month = months.at(i);
            bool named = false;
            // Looked for among all the events of this key, so the table may tell its name before
            // or after the day takes the focus.
            for (const QJsonValue &value : std::as_const(events)) {
                const QJsonObject event = value.toObject();
                named = named
                    || (member(event, "role") == QLatin1String("table")
                        && member(event, "type")
                            == QLatin1String("object:property-change:accessible-name")
                        && member(event, "name") == month);
            }
            QVERIFY2(named, qPrintable(dump(events)));
        }
    }

    // However the calendar closes, the reader is back on the field, and what the field does next
    // is told by the field: the hidden calendar tells nothing of its days as the date changes.
    void closedCalendarLeavesTheFocusOnTheField_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QStringList>("next");
        // The Tabs are counted from the weekday: two to the day, three to the year. In the last
        // one the digit is followed by a Tab that leaves the part, and a new value is expected by
        // then.
        const QList<std::pair<const char *, QStringList>> nexts{
            {"Up on the day", {"Tab", "Tab", "Up"}},
            {"Up on the year", {"Tab", "Tab", "Tab", "Up"}},
            {"a digit then Tab", {"Tab", "Tab", "1", "Tab"}},
        };
        // Four ways to close with three things to do next make twelve rows, named like "Escape, Up
        // on the day".
        for (const char *close : {"Escape", "Return", "a click on a day", "the arrow again"}) {
            for (const auto &[name, keys] : nexts)
                QTest::addRow("%s, %s", close, name) << QString::fromLatin1(close) << keys;
        }
    }
    void closedCalendarLeavesTheFocusOnTheField()
    {
        QFETCH(QString, close);
        QFETCH(QStringList, next);
        // Each row has its own program, so it starts from July 2, 2000 and the weekday however the
        // row before it ended.
        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        QVERIFY2(!application(program).isEmpty(), "the program never came onto the bus");
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        QJsonObject field;
        // The field is taken from the reader's focus, not searched for in the tree, so this also
        // waits until the new window really has the focus there.
        QVERIFY(QTest::qWaitFor(
            [&] {
                field = m_reader->focus();
                return member(field, "role") == QLatin1String("spin button");
            },
            5000));
        const QString fieldPath = member(field, "path");
        // The middle of a node in the coordinates xdotool moves the pointer by. An x of 100 and a
        // width of 20 give 110.
        const auto centre = [](const QJsonObject &node) {
            const QJsonObject box = node.value(QStringLiteral("extents")).toObject();
            return QPoint(box.value(QStringLiteral("x")).toInt()
                              + box.value(QStringLiteral("width")).toInt() / 2,
                          box.value(QStringLiteral("y")).toInt()
                              + box.value(QStringLiteral("height")).toInt() / 2);
        };
        // Move and click go in one xdotool command, which carries them out in that order.
        const auto click = [&](QPoint point) {
            program.xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
                             QString::number(point.y()), QStringLiteral("click"),
                             QStringLiteral("1")});
        };

        // Right is pressed as well, so that waiting for July 3 proves the calendar is open and
        // takes keys before it is closed.
        for (const char *key : {"F4", "Right"})
            program.xdotool({QStringLiteral("key"), QLatin1String(key)});
        QJsonObject day;
        QVERIFY(QTest::qWaitFor(
            [&] {
                day = m_reader->focus();
                return member(day, "name") == QLatin1String("Monday, July 3, 2000");
            },
            5000));
        if (close == QLatin1String("a click on a day")) {
            // The day after it.
            const int width = day.value(QStringLiteral("extents"))
                                  .toObject()
                                  .value(QStringLiteral("width"))
                                  .toInt();
            // One cell's width to the right of Monday, July 3 is Tuesday, July 4. Monday is not
            // the last column of an American week, so the point stays in the same row.
            click(centre(day) + QPoint(width, 0));
        } else if (close == QLatin1String("the arrow again")) {
            // The arrow sits at the right end of the field, so the click goes 6 pixels in from
            // that edge, at half the height. The box was read before the calendar opened.
            const QJsonObject box = field.value(QStringLiteral("extents")).toObject();
            click(QPoint(box.value(QStringLiteral("x")).toInt()
                             + box.value(QStringLiteral("width")).toInt() - 6,
                         centre(field).y()));
        } else {
            // For the other two rows the entry in close is itself the name of the key.
            program.xdotool({QStringLiteral("key"), close});
        }
        QJsonObject focus;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         focus = m_reader->focus();
                         return member(focus, "path") == fieldPath;
                     },
                     5000),
                 qPrintable(dump(focus)));
        // Closing the calendar tells things of its own. They are dropped here, so that the check
        // below judges only what the next keys cause.
        static_cast<void>(eventsSoFar(program));

        for (const QString &key : std::as_const(next))
            program.xdotool({QStringLiteral("key"), key});
        QJsonArray events;
        bool valueTold = false;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // The whole batch is gone through even after the value was told, because
                         // the focus check below needs the events that came after it too.
                         for (const QJsonValue &value : m_reader->takeEvents()) {
                             events.append(value);
                             valueTold = valueTold
                                 || (member(value.toObject(), "path") == fieldPath
                                     && isValueChange(value.toObject()));
                         }
                         return valueTold;
                     },
                     3000),
                 qPrintable(brief(events)));
        for (const QJsonValue &value : eventsSoFar(program))
            events.append(value);
        for (const QJsonValue &value : std::as_const(events)) {
            const QJsonObject event = value.toObject();
            const QString type = member(event, "type");
            // A focus gained may be told under either of two types. Any object other than the
            // field that does so is taken for a sign that the hidden calendar still speaks.
            const bool focusTaken = type == QLatin1String("focus:")
                || (type == QLatin1String("object:state-changed:focused")
                    && event.value(QStringLiteral("detail1")).toInt() == 1);
            QVERIFY2(!focusTaken || member(event, "path") == fieldPath, qPrintable(brief(events)));
        }
        // Asked in two ways: where the reader sees the focus, and whether the field in the tree
        // has the focused state.
        QCOMPARE(member(m_reader->focus(), "path"), fieldPath);
        QVERIFY(hasState(dateField(program), QStringLiteral("focused")));
    }

    void toolTipIsToldWhenItShows()
    {
        m_program->xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_program->window()});
        m_reader->takeEvents();
        // Resting on the picture.
        const QPoint pointer = m_program->clientGeometry().topLeft() + QPoint(100, 100);
        // Two moves, so that the pointer changes its place inside the window even if it already
        // rested on the second point; the tooltip needs a movement to start from.
        for (const QPoint &point : {pointer - QPoint(10, 10), pointer})
            m_program->xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
                                QString::number(point.y())});
        QJsonArray events;
        QVERIFY2(
            QTest::qWaitFor(
                [&] {
                    for (const QJsonValue &value : m_reader->takeEvents()) {
                        const QJsonObject event = value.toObject();
                        events.append(event);
                        // A detail1 of 1 means the tooltip appears; 0 would tell that it went. The
                        // name has to match as well, since the reader speaks that.
                        if (member(event, "type") == QLatin1String("object:state-changed:showing")
                            && event.value(QStringLiteral("detail1")).toInt() == 1
                            && member(event, "role") == QLatin1String("tool tip")
                            && member(event, "name") == QLatin1String("Click Down Arrow Calendar"))
                            return true;
                    }
                    return false;
                },
                5000),
            qPrintable(dump(events)));
        // Away again, where no tooltip comes.
        const QPoint away = m_program->clientGeometry().topLeft() + QPoint(3, 3);
        // Leaves the picture, so that the tooltip does not come up again and add events to the
        // tests that follow.
        m_program->xdotool(
            {QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())});
    }

    void oneAnnouncementPerTitle()
    {
        const QString framePath = member(frame(), "path");
        m_reader->takeEvents();
        // Four changes of the title give at least four different names to count, as the clock's
        // seconds differ.
        QVERIFY(m_program->titleTicked(4));
        // The last change's announcement has come too, once the title has ticked again.
        const QString last = m_program->title().trimmed();
        QVERIFY(m_program->titleTicked(1));
        // Counts by name, so a name told twice shows as 2 and one never told is missing.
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

    // Without a session bus a desktop's accessibility bus is found on the root window, where the
    // bus launcher publishes it: the registry there lists the program all the same, and what the
    // program starts for that ends with it.
    void listedWithoutASessionBus()
    {
        QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        // Both variables would lead straight to a bus. Without them the program is left with what
        // the root window offers.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        Program program({}, environment);
        QVERIFY(program.start());
        // The reader finds the program through the registry, so an answer here shows that it was
        // listed.
        const QJsonObject app = application(program);
        QVERIFY2(!app.isEmpty(), "the registry does not list the program");
        QCOMPARE(member(app, "name"), QStringLiteral("Project1"));
        QCOMPARE(
            member(nodeAt(app, {QStringLiteral("frame"), QStringLiteral("spin button")}), "name"),
            QStringLiteral("Date"));
        // Its own processes, the threads' children included.
        QStringList children;
        // Linux lists child processes under the thread that started them, so reading the main
        // thread alone would miss some.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(program.pid()));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile list(tasks.filePath(task + QStringLiteral("/children")));
            // A thread may end between the listing and the opening; its file then does not open
            // and is passed over. The file holds ids with a space after each, like "412 413 ", so
            // the empty part at the end is skipped.
            if (list.open(QIODevice::ReadOnly))
                children += QString::fromLatin1(list.readAll()).split(u' ', Qt::SkipEmptyParts);
        }
        // The children are noted before the signal, because the lists under /proc vanish with the
        // program.
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        // The program must end in an orderly way within three seconds. Only then is it fair to ask
        // whether its children have gone.
        QCOMPARE(program.waitForExit(3000), 0);
        // They may take a moment to end after the program, so each gets up to three seconds for
        // its entry under /proc to disappear.
        for (const QString &child : std::as_const(children))
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/") + child), 3000);
    }

    void applicationNamedByTitleWhateverItIsStartedAs()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("project1"));
        // The link's name differs from the expected one only in its first letter. Qt names an
        // application after its file unless told otherwise, so a name taken from there would be
        // "project1" and fail the comparison at the end.
        QVERIFY(QFile::link(Program::path(), link));
        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        // Has to come before start(), so that the program is run through the link and sees that as
        // its own name.
        program.setProgram(link);
        QVERIFY(program.start());
        const QJsonObject app = application(program);
        QVERIFY2(!app.isEmpty(), "the program never came onto the bus");
        QCOMPARE(member(app, "name"), QStringLiteral("Project1"));
    }
};

// The class is defined in a source file and not in a header, so the code moc makes for it is
// included below, after the class.
XSESSION_TEST_MAIN(TestScreenReader, 96)
#include "tst_screenreader.moc"
