// SPDX-License-Identifier: MIT
// What a screen reader is told about the window and its controls, through the toolkit's own
// accessibility interfaces in this process.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "picture/ImageControl.h"
#include "picture/ToolTipWindow.h"
#include "platform/ApplicationTitle.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void rolesNamesAndDescriptions()
    {
        TForm1 form;
        form.setWindowTitle(QStringLiteral("               12:42:07 PM"));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("12:42:07 PM"));

        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(form.DateTimePicker1);
        QCOMPARE(field->role(), QAccessible::SpinBox);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Date"));
        QCOMPARE(field->text(QAccessible::Value), form.DateTimePicker1->text());
        QVERIFY(field->text(QAccessible::Description).contains(QStringLiteral("1900-01-01")));
        QVERIFY(field->text(QAccessible::Description).contains(QStringLiteral("2050-01-01")));
        QVERIFY(window->indexOfChild(field) >= 0);

        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(form.Image1);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Picture"));
        QCOMPARE(picture->text(QAccessible::Description),
                 QStringLiteral("Click Down Arrow Calendar"));
        QVERIFY(!picture->state().focusable);
        QVERIFY(window->indexOfChild(picture) >= 0);

        QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
        QCOMPARE(application->role(), QAccessible::Application);
        QCOMPARE(application->text(QAccessible::Name), platform::applicationTitle());
    }

    // The date field's value is the date, counted in days as the date-time value counts them,
    // within its range, and its text the date it shows.
    void dateFieldValueIsTheDate()
    {
        TForm1 form;
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(form.DateTimePicker1);
        QAccessibleValueInterface *value = field->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 36709); // 2000-07-02
        QCOMPARE(value->minimumValue().toInt(), 2); // 1900-01-01
        QCOMPARE(value->maximumValue().toInt(), 54789); // 2050-01-01
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QAccessibleTextInterface *text = field->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Sunday, July 2, 2000"));

        form.DateTimePicker1->stepBy(1);
        QCOMPARE(value->currentValue().toInt(), 36710);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Monday, July 3, 2000"));
        // A value set from outside is a date in the range.
        value->setCurrentValue(54789.0 + 40);
        QCOMPARE(form.DateTimePicker1->date(), QDate(2050, 1, 1));
        value->setCurrentValue(36709.75);
        QCOMPARE(form.DateTimePicker1->date(), QDate(2000, 7, 2));
    }

    // The calendar's days are named by their whole dates and the table by the month and year of
    // its page; the weekdays head the grid. It offers no rows and columns, which a reader would
    // read a week at a time.
    void calendarNamesItsDays()
    {
        TForm1 form;
        QCalendarWidget *calendar = form.DateTimePicker1->calendar();
        calendar->setFirstDayOfWeek(Qt::Sunday);
        auto *grid = calendar->findChild<QTableView *>();
        QVERIFY(grid);
        calendar->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("July 2000"));
        QVERIFY(!table->tableInterface());
        // The children run through the grid row by row, the weekdays first, after a row and a
        // column for the grid's own hidden headers, as the toolkit counts them when it tells
        // which one has the focus.
        const auto at = [&](int row, int column) {
            return table->child((row + 1) * 8 + column + 1);
        };
        QCOMPARE(at(0, 0)->role(), QAccessible::ColumnHeader);
        QCOMPARE(at(0, 0)->text(QAccessible::Name), QStringLiteral("Sunday"));
        QCOMPARE(at(0, 6)->text(QAccessible::Name), QStringLiteral("Saturday"));
        // July 2000 begins on a Saturday, after the last days of June.
        QAccessibleInterface *first = at(1, 0);
        QCOMPARE(first->role(), QAccessible::Cell);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Sunday, June 25, 2000"));
        QAccessibleInterface *second = at(2, 0);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Sunday, July 2, 2000"));
        QVERIFY(second->state().selected);
        QVERIFY(!second->tableCellInterface());
        QCOMPARE(table->indexOfChild(second), 3 * 8 + 1);
        QCOMPARE(second->parent(), table);
        QCOMPARE(at(6, 1)->text(QAccessible::Name), QStringLiteral("Monday, July 31, 2000"));
        QCOMPARE(at(6, 2)->text(QAccessible::Name), QStringLiteral("Tuesday, August 1, 2000"));

        const QAccessible::Id july2 = QAccessible::uniqueId(second);
        calendar->setCurrentPage(2000, 8);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("August 2000"));
        // A day of the page before is gone with it; the same place now holds another day.
        QVERIFY(!QAccessible::accessibleInterface(july2));
        QCOMPARE(at(2, 0)->text(QAccessible::Name), QStringLiteral("Sunday, August 6, 2000"));
        calendar->window()->hide();
    }

    // Hidden, the calendar is not there for a reader: nothing the toolkit tells of its days as
    // the field's date changes reaches one.
    void hiddenCalendarTellsNothing()
    {
        TForm1 form;
        QCalendarWidget *calendar = form.DateTimePicker1->calendar();
        auto *grid = calendar->findChild<QTableView *>();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(!table->isValid());
        QAccessibleEvent focus(grid, QAccessible::Focus);
        focus.setChild(3 * 8 + 1);
        QCOMPARE(focus.accessibleInterface(), nullptr);
        calendar->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        QVERIFY(table->isValid());
        QVERIFY(focus.accessibleInterface());
        QCOMPARE(focus.accessibleInterface()->role(), QAccessible::Cell);
        calendar->window()->hide();
        QVERIFY(!table->isValid());
    }

    void toolTipIsAToolTip()
    {
        picture::ToolTipWindow tip(QStringLiteral("Click Down Arrow Calendar"));
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(&tip);
        QCOMPARE(box->role(), QAccessible::ToolTip);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Click Down Arrow Calendar"));
    }

    void windowNameFollowsTheTitle()
    {
        TForm1 form;
        form.showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
        QString title = form.windowTitle();
        for (int tick = 0; tick < 2; ++tick) {
            QTRY_VERIFY_WITH_TIMEOUT(form.windowTitle() != title, 2500);
            title = form.windowTitle();
            QVERIFY(title.startsWith(QStringLiteral("               ")));
            QCOMPARE(window->text(QAccessible::Name), title.trimmed());
        }
    }
};

int main(int argc, char **argv)
{
    testsupport::XSession session(testsupport::XSession::Options{96});
    // No session bus at all: these are the toolkit's interfaces in this process, never a desktop's
    // screen reader, and without an address the toolkit's bridge would have D-Bus start a bus for
    // the display (autolaunch).
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The names of dates as American English says them, whatever this machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessibility.moc"
