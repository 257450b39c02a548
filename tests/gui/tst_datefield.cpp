// SPDX-License-Identifier: MIT
// The date field of the main window and its drop-down month calendar.
#include "app/Unit1.h"
#include "calendar/CalendarColors.h"
#include "calendar/DateTimePicker.h"
#include "calendar/DateTimeValue.h"
#include "picture/ImageControl.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTest>

using namespace calendar::datetimevalue;

namespace {

// Whether the X server's window and the toolkit's come to agree on the window's place and size: a
// person sees one change settle before the next, and the answer to an earlier request still on
// its way could undo a later one in the toolkit's view.
bool agreesWithTheXServer(const QWidget *window)
{
    return QTest::qWaitFor([window] {
        return testsupport::Program::windowGeometry(QString::number(window->winId()))
            == QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    });
}

} // namespace

class TestDateField : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each of its data rows. The locale is set before
    // the form is created, so that the texts a test starts from do not depend on the machine it
    // runs on.
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_form = new TForm1;
        m_field = m_form->DateTimePicker1;
    }
    // Runs after a failed test too, so the form must be a live one at the end of a test: a test
    // that deletes it puts a new one into m_form. The default locale is process-wide and goes back
    // to C, or the next user of it would inherit the row's locale.
    void cleanup()
    {
        delete m_form;
        QLocale::setDefault(QLocale::c());
    }

    // The other tests build on this state: Sunday, July 2, 2000 at 12:42:07.295. The milliseconds
    // are an odd value on purpose of comparison later, since a time rounded to seconds anywhere on
    // the way would show up as a difference.
    void startsAtTheDesignValue()
    {
        QCOMPARE(dateOf(m_field->value()), QDate(2000, 7, 2));
        QCOMPARE(timeOf(m_field->value()), QTime(12, 42, 7, 295));
        QCOMPARE(m_field->text(), QStringLiteral("Sunday, July 2, 2000"));
        QCOMPARE(m_field->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(m_field->maximumDate(), QDate(2050, 1, 1));
        QVERIFY(m_field->calendarPopup());
        QCOMPARE(m_field->height(), 21);
        QCOMPARE(m_field->font().pixelSize(), 11);
        QVERIFY(m_field->toolTip().isEmpty());
        QVERIFY(m_field->focusPolicy() & Qt::TabFocus);
    }

    void longDateFormatOfTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US"
                               << "Sunday, July 2, 2000";
        QTest::newRow("en_GB") << "en_GB"
                               << "Sunday, 2 July 2000";
        QTest::newRow("de_DE") << "de_DE"
                               << "Sonntag, 2. Juli 2000";
    }
    void longDateFormatOfTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The field follows a change of the regional settings as the application announces it.
        QLocale::setDefault(QLocale(locale));
        // QLocale::setDefault() sends no event of its own, so the change is announced by hand.
        // sendEvent() delivers it before it returns, which is why the text can be compared on the
        // next line without waiting.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(m_field->text(), text);
        QCOMPARE(timeOf(m_field->value()), QTime(12, 42, 7, 295));
    }

    void keysChangeOnePartAndKeepTheTimeOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        // Weeks that start on Sunday and on Monday: the weekday steps the date either way.
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }
    // The first part is the weekday in both locales, so the arrow keys step by whole days. Up from
    // Sunday the 2nd to Monday the 3rd crosses the start of a week that begins on Monday; down
    // from the 2nd to Saturday the 1st crosses the start of one that begins on Sunday. The date
    // has to run on across either border instead of turning round within the week.
    void keysChangeOnePartAndKeepTheTimeOfDay()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // The key events go straight to the field, so this check is what proves that a user's keys
        // would reach it as soon as the window opens.
        QCOMPARE(QApplication::focusWidget(), m_field);
        QTest::keyClick(m_field, Qt::Key_Up);
        QCOMPARE(m_field->date(), QDate(2000, 7, 3));
        QTest::keyClick(m_field, Qt::Key_Down);
        // From July 3 two steps down pass the 2nd and end on the 1st; the two steps up that follow
        // return to the 3rd, where the time of day must have survived the whole round trip.
        QTest::keyClick(m_field, Qt::Key_Down);
        QCOMPARE(m_field->date(), QDate(2000, 7, 1));
        QTest::keyClick(m_field, Qt::Key_Up);
        QTest::keyClick(m_field, Qt::Key_Up);
        QCOMPARE(dateOf(m_field->value()), QDate(2000, 7, 3));
        QCOMPARE(timeOf(m_field->value()), QTime(12, 42, 7, 295));
        // A whole date typed as text is not taken as one.
        QTest::keyClicks(m_field, QStringLiteral("1/1/2001"));
        QVERIFY(m_field->date() != QDate(2001, 1, 1));
    }

    // The order of the parts depends on the locale, and with it the number of tabs: en_US has
    // weekday, month, day, year, de_DE has weekday, day, month, year, and ja_JP starts with the
    // year, then month and day. The same three tabs reach the year in the first two, while the
    // year needs none in the last.
    void typingChangesOnePart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tabs"); // from the first part to the one typed into
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("selected");
        QTest::newRow("year") << "en_US" << 3 << "1999"
                              << "Friday, July 2, 1999" << QDate(1999, 7, 2) << "1999";
        QTest::newRow("day") << "en_US" << 2 << "15"
                             << "Saturday, July 15, 2000" << QDate(2000, 7, 15) << "15";
        QTest::newRow("day of one digit") << "de_DE" << 1 << "9"
                                          << "Sonntag, 9. Juli 2000" << QDate(2000, 7, 9) << "9";
        // A 1 can still become 10 to 19, so the part waits for a second digit; Return ends it
        // there and the 1 counts as the day. A 9 in the row before cannot grow into a valid day.
        QTest::newRow("digit, then Return") << "de_DE" << 1 << "1"
                                            << "Samstag, 1. Juli 2000" << QDate(2000, 7, 1) << "1";
        // A first digit that no second one can follow fills the part at once; the next digit
        // starts the part anew.
        QTest::newRow("day, a digit that fills it")
            << "en_US" << 2 << "45"
            << "Wednesday, July 5, 2000" << QDate(2000, 7, 5) << "5";
        QTest::newRow("month, a digit that fills it")
            << "en_US" << 1 << "25"
            << "Tuesday, May 2, 2000" << QDate(2000, 5, 2) << "May";
        QTest::newRow("year, de_DE") << "de_DE" << 3 << "2049"
                                     << "Freitag, 2. Juli 2049" << QDate(2049, 7, 2) << "2049";
        QTest::newRow("the first day") << "en_US" << 3 << "1900"
                                       << "Monday, July 2, 1900" << QDate(1900, 7, 2) << "1900";
        QTest::newRow("month name by number")
            << "en_US" << 1 << "12"
            << "Saturday, December 2, 2000" << QDate(2000, 12, 2) << "December";
        // The year first and the month as a number.
        QTest::newRow("year first") << "ja_JP" << 0 << "1999"
                                    << "1999年7月2日金曜日" << QDate(1999, 7, 2) << "1999";
        QTest::newRow("month number") << "ja_JP" << 1 << "12"
                                      << "2000年12月2日土曜日" << QDate(2000, 12, 2) << "12";
        // Outside the range or no date at all: refused, the value stays.
        QTest::newRow("before the range") << "en_US" << 3 << "1899"
                                          << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "2000";
        // The year 2050 is itself part of the range, but with the month and day kept it would give
        // July 2, 2050, which is past the last day, January 1, 2050. The whole resulting date
        // decides, not the year alone.
        QTest::newRow("after the range") << "en_US" << 3 << "2050"
                                         << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "2000";
        QTest::newRow("short year") << "en_US" << 3 << "199"
                                    << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "2000";
        // The 3 waits, as 30 and 31 are days, and then 32 is none. The selection is back on the
        // old day, 2, and not on a half accepted 3.
        QTest::newRow("no such day") << "en_US" << 2 << "32"
                                     << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "2";
        QTest::newRow("day zero") << "en_US" << 2 << "00"
                                  << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "2";
        QTest::newRow("digits on the weekday")
            << "en_US" << 0 << "5"
            << "Sunday, July 2, 2000" << QDate(2000, 7, 2) << "Sunday";
    }
    // Tabs to the part, types, and ends the entry with Return. The text, the stored value and the
    // selection are compared separately, because a refused entry could leave the old value in
    // place while the typed digits still stand in the edit.
    void typingChangesOnePart()
    {
        QFETCH(QString, locale);
        QFETCH(int, tabs);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, selected);
        QLocale::setDefault(QLocale(locale));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(QApplication::focusWidget(), m_field);
        // Each Tab moves one part on inside the field, so the number of tabs is also the index of
        // the part expected to be current at the end.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(m_field, Qt::Key_Tab);
        QTest::keyClicks(m_field, typed);
        QTest::keyClick(m_field, Qt::Key_Return);
        QCOMPARE(m_field->text(), text);
        QCOMPARE(dateOf(m_field->value()), date);
        QCOMPARE(timeOf(m_field->value()), QTime(12, 42, 7, 295));
        // The part typed into stays the current one, wholly selected.
        QCOMPARE(m_field->currentSectionIndex(), tabs);
        QCOMPARE(selectedText(), selected);
    }

    // Two digits that start with the highest first digit a part can take: the first waits for the
    // second, and the two make one number, which the month must have room for.
    void typingTheHighestFirstDigit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("tabs"); // from the first part to the one typed into
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("31 into a month of 31 days")
            << "en_US" << QDate(2000, 7, 2) << 2 << "31" << QDate(2000, 7, 31);
        QTest::newRow("31 into December, de_DE")
            << "de_DE" << QDate(1999, 12, 2) << 1 << "31" << QDate(1999, 12, 31);
        QTest::newRow("30 into a month of 30 days")
            << "en_US" << QDate(2000, 6, 2) << 2 << "30" << QDate(2000, 6, 30);
        QTest::newRow("3 alone into a month of 30 days")
            << "en_US" << QDate(2000, 6, 2) << 2 << "3" << QDate(2000, 6, 3);
        QTest::newRow("29 into February of a leap year")
            << "en_US" << QDate(2000, 2, 2) << 2 << "29" << QDate(2000, 2, 29);
        // No such day: refused, the date stays.
        QTest::newRow("31 into a month of 30 days")
            << "en_US" << QDate(2000, 6, 2) << 2 << "31" << QDate(2000, 6, 2);
        QTest::newRow("30 into February")
            << "en_US" << QDate(2000, 2, 2) << 2 << "30" << QDate(2000, 2, 2);
        QTest::newRow("29 into February of a common year")
            << "de_DE" << QDate(1999, 2, 2) << 1 << "29" << QDate(1999, 2, 2);
        QTest::newRow("39") << "en_US" << QDate(2000, 7, 2) << 2 << "39" << QDate(2000, 7, 2);
        // The month's highest first digit: the day is shortened to the new month's last.
        QTest::newRow("11 into the month of the 31st")
            << "en_US" << QDate(2000, 7, 31) << 1 << "11" << QDate(2000, 11, 30);
        QTest::newRow("10 into the month, de_DE")
            << "de_DE" << QDate(2000, 7, 2) << 2 << "10" << QDate(2000, 10, 2);
    }
    void typingTheHighestFirstDigit()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, start);
        QFETCH(int, tabs);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        m_field->setValue(fromDateTime(start, QTime(12, 42, 7, 295)));
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(QApplication::focusWidget(), m_field);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(m_field, Qt::Key_Tab);
        QTest::keyClicks(m_field, typed);
        QTest::keyClick(m_field, Qt::Key_Return);
        QCOMPARE(dateOf(m_field->value()), date);
        QCOMPARE(m_field->date(), date);
        QCOMPARE(m_field->currentSectionIndex(), tabs);
    }

    // A paste never sets the date, whichever way it comes and whatever it holds: the field keeps
    // its text and its value, and typing goes on as before.
    void pastesAreRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("tabs"); // to the part pasted over; -1 for all of the text selected
        const QStringList ways{"Ctrl+V", "Shift+Insert", "middle button", "the edit's menu"};
        for (const QString &way : ways) {
            const QByteArray name = way.toUtf8();
            QTest::newRow(name + ", a whole date") << way << "Friday, December 31, 1999" << -1;
            QTest::newRow(name + ", a whole date after the range")
                << way << "Saturday, January 1, 2100" << -1;
            QTest::newRow(name + ", a whole date before the range")
                << way << "Sunday, December 31, 1899" << -1;
            QTest::newRow(name + ", the year's digits") << way << "1999" << 3;
            QTest::newRow(name + ", the day's digits") << way << "15" << 2;
            QTest::newRow(name + ", a digit of the day") << way << "1" << 2;
        }
    }
    void pastesAreRefused()
    {
        QFETCH(QString, way);
        QFETCH(QString, pasted);
        QFETCH(int, tabs);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(QApplication::focusWidget(), m_field);
        if (tabs < 0)
            QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(m_field, Qt::Key_Tab);
        const QString selectedBefore = selectedText();
        QVERIFY(!selectedBefore.isEmpty());
        QLineEdit *edit = m_field->findChild<QLineEdit *>();
        // The button puts the text where it is: at the start of the selected part.
        const int start = edit->selectionStart();
        edit->setCursorPosition(start);
        const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setSelection(start, selectedBefore.size());
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Set after the selection, which a selection in the edit takes for itself.
        if (way == u"middle button") {
            if (!clipboard->supportsSelection())
                QSKIP("no primary selection");
            clipboard->setText(pasted, QClipboard::Selection);
        } else {
            clipboard->setText(pasted);
        }
        if (way == u"Ctrl+V") {
            QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
        } else if (way == u"Shift+Insert") {
            QTest::keyClick(m_field, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == u"middle button") {
            QTest::mouseClick(edit, Qt::MiddleButton, {}, at);
        } else {
            // What the menu's Paste does.
            edit->paste();
        }
        QCOMPARE(m_field->text(), QStringLiteral("Sunday, July 2, 2000"));
        QCOMPARE(edit->text(), QStringLiteral("Sunday, July 2, 2000"));
        QCOMPARE(m_field->value(), 36709.5292510995);
        // Still so when the field is left, and typing into a part still works.
        QTest::keyClick(m_field, Qt::Key_Return);
        QCOMPARE(m_field->date(), QDate(2000, 7, 2));
        if (tabs == 3) {
            QTest::keyClicks(m_field, QStringLiteral("1999"));
            QCOMPARE(m_field->date(), QDate(1999, 7, 2));
        }
    }

    // Each row replaces the text of the current part by one of another length or keeps digits in
    // it that are still being typed. A selection kept by its old start and length would then cover
    // too little or too much: after two steps up from Sunday, the old six letters would select
    // only "Tuesda".
    void selectionCoversTheCurrentPart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys"); // u up, d down, t tab, digits typed
        QTest::addColumn<QString>("otherLocale"); // changed to afterwards, unless empty
        QTest::addColumn<QString>("selected");
        // Takes the columns in their order and turns the literals into QString, so that each row
        // fits on one line.
        const auto row = [](const char *name, const char *locale, const char *keys,
                            const char *otherLocale, const QString &selected) {
            QTest::newRow(name) << QString::fromUtf8(locale) << QString::fromUtf8(keys)
                                << QString::fromUtf8(otherLocale) << selected;
        };
        row("longer weekday", "en_US", "uu", "", "Tuesday");
        row("shorter weekday", "en_US", "d", "", "Saturday");
        row("longer month", "en_US", "tu", "", "August");
        // Four steps up from July, month 7, lead to month 11. The selection has to grow from four
        // letters to eight.
        row("shorter month", "en_US", "tuuuu", "", "November");
        row("typed day", "en_US", "tt15", "", "15");
        row("day of two digits stepped", "en_US", "tt9u", "", "10");
        row("typed year", "en_US", "ttt1999", "", "1999");
        // No Return follows, so the year is still being typed and the selection covers the two
        // digits there are.
        row("digits so far", "en_US", "ttt19", "", "19");
        row("locale change", "en_US", "", "de_DE", "Sonntag");
        // Two tabs reach the month in de_DE, but the part at that index in en_US is the day. The
        // expected "July" shows that the current part is followed by its kind, not by its
        // position.
        row("locale change, month", "de_DE", "tt", "en_US", "July");
        // The change of locale drops the unfinished 19 and brings back the year of the value.
        row("locale change while typing", "en_US", "ttt19", "de_DE", "2000");
    }
    void selectionCoversTheCurrentPart()
    {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, otherLocale);
        QFETCH(QString, selected);
        QLocale::setDefault(QLocale(locale));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // The keys are sent one at a time, so that each works on the text and selection left by
        // the one before. A character other than u, d or t is typed into the field as it stands.
        for (const QChar key : keys) {
            if (key == u'u')
                QTest::keyClick(m_field, Qt::Key_Up);
            else if (key == u'd')
                QTest::keyClick(m_field, Qt::Key_Down);
            else if (key == u't')
                QTest::keyClick(m_field, Qt::Key_Tab);
            else
                QTest::keyClicks(m_field, QString(key));
        }
        if (!otherLocale.isEmpty()) {
            QLocale::setDefault(QLocale(otherLocale));
            // The same event object serves again: sendEvent() does not take ownership of it, and
            // the first delivery was over when the call returned.
            QCoreApplication::sendEvent(qApp, &change);
        }
        QCOMPARE(selectedText(), selected);
    }

    // A day picked in the calendar, or chosen there with the keys, selects the whole of the
    // changed part, as a step does.
    void calendarPickSelectsTheWholePart_data()
    {
        QTest::addColumn<int>("tabs"); // from the first part to the current one
        QTest::addColumn<QDate>("clicked"); // invalid: keys instead
        QTest::addColumn<QString>("keys"); // r right, l left, d down, n next month, e Return
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("weekday, a day clicked") << 0 << QDate(2000, 7, 5) << ""
                                                << "Wednesday, July 5, 2000"
                                                << "Wednesday";
        QTest::newRow("weekday, a shorter one clicked") << 0 << QDate(2000, 7, 4) << ""
                                                        << "Tuesday, July 4, 2000"
                                                        << "Tuesday";
        // August 1 stands on the July page as a neighbouring day, so the click changes the month
        // as well as the day. With the month as the current part, "August" has to be selected
        // although the text before it changed its length too.
        QTest::newRow("month, a neighbouring day clicked") << 1 << QDate(2000, 8, 1) << ""
                                                           << "Tuesday, August 1, 2000"
                                                           << "August";
        QTest::newRow("weekday, keys") << 0 << QDate() << "rrre"
                                       << "Wednesday, July 5, 2000"
                                       << "Wednesday";
        // Page Down moves the selected day a month on, twice from July 2 to September 2. The rows
        // with r move by single days, 2 to 5, and those with d by weeks, 2 to 16.
        QTest::newRow("month, keys") << 1 << QDate() << "nne"
                                     << "Saturday, September 2, 2000"
                                     << "September";
        QTest::newRow("day, keys") << 2 << QDate() << "dde"
                                   << "Sunday, July 16, 2000"
                                   << "16";
        // Without the closing Return no day is activated, yet the field is expected to show July
        // 16: it follows the day selected in the calendar, not just the final pick.
        QTest::newRow("day, keys, the calendar left open") << 2 << QDate() << "dd"
                                                           << "Sunday, July 16, 2000"
                                                           << "16";
    }
    void calendarPickSelectsTheWholePart()
    {
        QFETCH(int, tabs);
        QFETCH(QDate, clicked);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(m_field, Qt::Key_Tab);
        QTest::keyClick(m_field, Qt::Key_F4);
        QCalendarWidget *calendar = m_field->calendar();
        QTRY_VERIFY_WITH_TIMEOUT(calendar->window()->isVisible(), 5000);
        QTableView *view = calendar->findChild<QTableView *>();
        if (clicked.isValid()) {
            // visualRect() is given in the coordinates of the viewport, so the click goes to the
            // viewport and not to the view around it.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(cellOf(calendar, clicked)).center());
        }
        for (const QChar key : keys) {
            const Qt::Key code = key == u'r' ? Qt::Key_Right
                : key == u'l'                ? Qt::Key_Left
                : key == u'd'                ? Qt::Key_Down
                : key == u'n'                ? Qt::Key_PageDown
                                             : Qt::Key_Return;
            QTest::keyClick(view, code);
        }
        // Closed, or closed by other means than a pick.
        calendar->window()->hide();
        // The focus comes back through the event loop after the popup has gone, hence the wait.
        // The selection is read after it, because gaining the focus can itself change what a line
        // edit has selected.
        QTRY_VERIFY(QApplication::focusWidget() == m_field);
        QCOMPARE(m_field->text(), text);
        QCOMPARE(m_field->currentSectionIndex(), tabs);
        QCOMPARE(selectedText(), selected);
    }

    // The regional settings changed while the calendar is open: it goes on marking the field's
    // date, whatever the new first day of the week or direction, the keys go on from there, and
    // its size follows each locale, back to the size it had.
    void openCalendarFollowsALocaleChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("weeks from Sunday to Monday") << "en_US"
                                                     << "fi_FI";
        QTest::newRow("from Monday to Sunday") << "fi_FI"
                                               << "en_US";
        QTest::newRow("from Saturday and right to left to Sunday") << "ar_EG"
                                                                   << "th_TH";
        QTest::newRow("to Saturday and right to left") << "en_US"
                                                       << "ar_EG";
        QTest::newRow("to longer names") << "ja_JP"
                                         << "de_DE";
    }
    void openCalendarFollowsALocaleChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto changeTo = [](const QString &name) {
            QLocale::setDefault(QLocale(name));
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(qApp, &change);
            // The layouts that the change asks for done too.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        changeTo(from);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTest::keyClick(m_field, Qt::Key_F4);
        QCalendarWidget *calendar = m_field->calendar();
        QWidget *popup = calendar->window();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        QTableView *view = calendar->findChild<QTableView *>();
        const QDate day(2000, 7, 2);
        const auto marksTheDay = [&] {
            return calendar->selectedDate() == day && view->currentIndex().isValid()
                && view->currentIndex() == cellOf(calendar, day);
        };
        QVERIFY(marksTheDay());
        const QSize fromSize = popup->size();
        changeTo(to);
        QVERIFY(agreesWithTheXServer(popup));
        QVERIFY(marksTheDay());
        const QSize toSize = popup->size();
        // Below the field as it is in the new locale, which may make it taller.
        QCOMPARE(popup->geometry().top(), m_field->mapToGlobal(QPoint(0, m_field->height())).y());
        changeTo(from);
        QVERIFY(agreesWithTheXServer(popup));
        QVERIFY(marksTheDay());
        QCOMPARE(popup->size(), fromSize);

        changeTo(to);
        QVERIFY(agreesWithTheXServer(popup));
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 5000);
        QCOMPARE(m_field->date(), QDate(2000, 7, 3));
        // Opened afresh in the new locale, it has the size it took while open.
        QTRY_VERIFY(QApplication::focusWidget() == m_field);
        QTest::keyClick(m_field, Qt::Key_F4);
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        QCOMPARE(popup->size(), toSize);
    }

    // The window moved while the calendar is open, as a window manager moves it when the screen
    // shrinks: the calendar closes, and the keys go to the field again.
    void calendarClosesWhenTheWindowMoves()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTest::keyClick(m_field, Qt::Key_F4);
        QWidget *popup = m_field->calendar()->window();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        const QPoint before = m_form->pos();
        m_form->move(before - QPoint(300, 200));
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 5000);
        QVERIFY(agreesWithTheXServer(m_form));
        QTRY_COMPARE(QApplication::focusWidget(), m_field);
        QTest::keyClick(m_field, Qt::Key_Up);
        QCOMPARE(m_field->date(), QDate(2000, 7, 3));
        // Opened again, below the field where it now is.
        QTest::keyClick(m_field, Qt::Key_F4);
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        QCOMPARE(popup->geometry().topLeft(), m_field->mapToGlobal(QPoint(0, m_field->height())));
    }

    // A script that the window font lacks, drawn by a taller face, shows whole; where the window
    // font draws it all the field keeps the design's height.
    void tallScriptsShowWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("designHeight");
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("de_DE") << "de_DE" << true;
        QTest::newRow("ru_RU") << "ru_RU" << true;
        QTest::newRow("th_TH") << "th_TH" << false;
        QTest::newRow("hi_IN") << "hi_IN" << false;
    }
    void tallScriptsShowWhole()
    {
        QFETCH(QString, locale);
        QFETCH(bool, designHeight);
        if (locale == u"th_TH" && QFontDatabase::families(QFontDatabase::Thai).isEmpty())
            QFAIL("no Thai face (fonts-tlwg-loma-otf, scripts/packages-test)");
        if (locale == u"hi_IN" && QFontDatabase::families(QFontDatabase::Devanagari).isEmpty())
            QFAIL("no Devanagari face (fonts-lohit-deva, scripts/packages-test)");
        // Started in the locale, then changed to it while running from one the window font draws.
        int heightAtStart = 0;
        for (const bool atStart : {true, false}) {
            delete m_form;
            QLocale::setDefault(QLocale(atStart ? locale : QStringLiteral("en_US")));
            m_form = new TForm1;
            m_field = m_form->DateTimePicker1;
            if (!atStart) {
                QLocale::setDefault(QLocale(locale));
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(qApp, &change);
            }
            m_form->showAsRequested(platform::ShowRequest::Normal);
            QVERIFY(QTest::qWaitForWindowActive(m_form));
            // The line the edit lays its text out on, with the ascent and descent of every face
            // in it, lies within the edit.
            QLineEdit *edit = m_field->findChild<QLineEdit *>();
            const QRect line = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(line.top() >= 0 && line.bottom() < edit->height(),
                     qPrintable(QStringLiteral("line from %1 to %2 in an edit %3 high")
                                    .arg(line.top())
                                    .arg(line.bottom())
                                    .arg(edit->height())));
            if (designHeight)
                QCOMPARE(m_field->height(), 21);
            else
                QVERIFY(m_field->height() > 21);
            if (atStart)
                heightAtStart = m_field->height();
            else
                QCOMPARE(m_field->height(), heightAtStart);
        }
    }

    // The whole part of a value is the day and the fraction the time: .75 is 18:00, .5 is noon and
    // .25 is 6:00. A day outside the range is moved to the nearest limit while the fraction stays.
    // So 54789.5 and 54790.25 both end on January 1, 2050, and the last one is still at 6:00,
    // later than midnight on the last day.
    void limitsAreWholeDaysAndMoveTheValue()
    {
        m_field->setValue(1.75);
        QCOMPARE(dateOf(m_field->value()), QDate(1900, 1, 1));
        QCOMPARE(timeOf(m_field->value()), QTime(18, 0));
        m_field->setValue(54789.5);
        QCOMPARE(dateOf(m_field->value()), QDate(2050, 1, 1));
        m_field->setValue(54790.25);
        QCOMPARE(dateOf(m_field->value()), QDate(2050, 1, 1));
        QCOMPARE(timeOf(m_field->value()), QTime(6, 0));
    }

    void calendarStopsAtTheRange()
    {
        QCalendarWidget *calendar = m_field->calendar();
        QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2050, 1, 1));
        calendar->setCurrentPage(1900, 1);
        // The page already shows the first month of the range, so the step back must leave month
        // and year as they are. The step forward from January 2050 below is the same check at the
        // other end.
        calendar->showPreviousMonth();
        QCOMPARE(calendar->monthShown(), 1);
        QCOMPARE(calendar->yearShown(), 1900);
        calendar->setCurrentPage(2050, 1);
        calendar->showNextMonth();
        QCOMPARE(calendar->monthShown(), 1);
        QCOMPARE(calendar->yearShown(), 2050);
        // January 2050 holds a single day of the range. It has to be selectable, although the days
        // after it on the same page are not.
        calendar->setSelectedDate(QDate(2050, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2050, 1, 1));
    }

    void calendarOpensBelowAlignedLeftAndPickingChangesOnlyTheField()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        const QString titleBefore = m_form->windowTitle();
        QTest::keyClick(m_field, Qt::Key_F4);
        QCalendarWidget *calendar = m_field->calendar();
        QWidget *popup = calendar->window();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        // Its top row lies just below the field's bottom row, which stays in sight.
        const QPoint belowField = m_field->mapToGlobal(QPoint(0, m_field->height()));
        QCOMPARE(popup->geometry().left(), belowField.x());
        QCOMPARE(popup->geometry().top(), belowField.y());

        calendar->setSelectedDate(QDate(2000, 7, 20));
        emit calendar->activated(QDate(2000, 7, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 5000);
        QCOMPARE(dateOf(m_field->value()), QDate(2000, 7, 20));
        QCOMPARE(timeOf(m_field->value()), QTime(12, 42, 7, 295));
        QCOMPARE(m_field->text(), QStringLiteral("Thursday, July 20, 2000"));
        QCOMPARE(m_form->Image1->geometry(), QRect(7, 27, 189, 152));
        QVERIFY(m_form->windowTitle().startsWith(titleBefore.left(15)));
    }

    // F4 and Alt+Down press the arrow where the style puts it, under another style too and from
    // right to left, where the arrow is at the left end.
    void keysOpenTheCalendarWhereverTheStylePutsTheArrow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("Fusion") << "Fusion" << Qt::LeftToRight;
        QTest::newRow("Windows") << "Windows" << Qt::LeftToRight;
        QTest::newRow("Fusion, right to left") << "Fusion" << Qt::RightToLeft;
        QTest::newRow("Windows, right to left") << "Windows" << Qt::RightToLeft;
    }
    void keysOpenTheCalendarWhereverTheStylePutsTheArrow()
    {
        QFETCH(QString, style);
        QFETCH(Qt::LayoutDirection, direction);
        const QString styleBefore = QApplication::style()->name();
        // The guard is set up before the style is changed because a failed QVERIFY or QCOMPARE
        // returns from the function at once. The style belongs to the application and would
        // otherwise stay for the tests that follow.
        const auto restore = qScopeGuard([&styleBefore] { QApplication::setStyle(styleBefore); });
        QVERIFY(QApplication::setStyle(style));
        // QStyle::name() gives the name in lower case. The check makes sure that the field itself
        // uses the new style and not one of its own, or the row would prove nothing about it.
        QCOMPARE(m_field->style()->name(), style.toLower());
        m_field->setLayoutDirection(direction);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QWidget *popup = m_field->calendar()->window();
        QTest::keyClick(m_field, Qt::Key_F4);
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        popup->hide();
        // The second shortcut is sent when the field has the focus back, so that it meets a closed
        // calendar and the same starting state as F4 did.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == m_field, 5000);
        QTest::keyClick(m_field, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        // Alt+Down must not count as a plain Down, which would have stepped the date to July 1.
        QCOMPARE(m_field->date(), QDate(2000, 7, 2));
    }

    void theDesktopFontStaysTheApplications()
    {
        // The tooltip and the message boxes take the application font; only the window's own
        // controls have the window font.
        delete m_form;
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(QGuiApplication::font(), desktop);
        m_form = new TForm1;
        m_field = m_form->DateTimePicker1;
        // Compared again with the form in existence, since building the window is the moment at
        // which its font could leak into the application.
        QCOMPARE(QGuiApplication::font(), desktop);
        QCOMPARE(m_field->findChild<QLineEdit *>()->font(), m_form->font());
        // The two fonts have to differ, or the comparisons before this one would hold even if the
        // window font had been set for the whole application.
        QVERIFY(m_form->font() != desktop);
    }

    void calendarColoursAreFixedAtCreation()
    {
        // A colour scheme whose base is not the month's white, so that each colour shows where it
        // comes from.
        const QPalette before = QGuiApplication::palette();
        // Restores the palette on each way out of the function, failed comparisons included. It
        // refers to the copy declared before it, which is destroyed after the guard has run.
        const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
        QPalette desktop = before;
        desktop.setColor(QPalette::Base, QColor(0xf0, 0xf0, 0xe0));
        // Dark enough to read on the month's white, so that it stays as it is.
        desktop.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x5a, 0x5a, 0x5a));
        QApplication::setPalette(desktop);
        delete m_form;
        m_form = new TForm1;
        m_field = m_form->DateTimePicker1;
        const QPalette calendar = m_field->calendar()->palette();
        // The calendar's roles do not match the desktop's one to one. Its Window colour is the
        // desktop's Base, here 0xf0f0e0, while its own Base is a fixed white, and its disabled
        // Text comes from the disabled WindowText. With a white desktop Base the first two could
        // be swapped unnoticed.
        QCOMPARE(calendar.color(QPalette::Window), desktop.color(QPalette::Base));
        QCOMPARE(calendar.color(QPalette::Text), desktop.color(QPalette::Text));
        QCOMPARE(calendar.color(QPalette::Highlight), desktop.color(QPalette::Highlight));
        QCOMPARE(calendar.color(QPalette::HighlightedText), QColor(Qt::white));
        QCOMPARE(calendar.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(calendar.color(QPalette::Disabled, QPalette::Text),
                 desktop.color(QPalette::Disabled, QPalette::WindowText));

        QPalette changed = desktop;
        changed.setColor(QPalette::Highlight, QColor(10, 200, 10));
        changed.setColor(QPalette::Base, QColor(30, 30, 30));
        // The form stays alive this time. Its calendar must keep the green-free highlight and the
        // pale window colour that it took when it was created.
        QApplication::setPalette(changed);
        QCOMPARE(m_field->calendar()->palette().color(QPalette::Highlight),
                 desktop.color(QPalette::Highlight));
        QCOMPARE(m_field->calendar()->palette().color(QPalette::Window),
                 desktop.color(QPalette::Base));

        // A colour scheme tool sets its palette on every widget too, as qt6ct does: the navy and
        // the calendar come back, each part of the calendar with it.
        const QImage calendarBefore = m_field->calendar()->grab().toImage();
        for (QWidget *widget : QApplication::allWidgets())
            widget->setPalette(changed);
        // The colours may come back later than the calls that replaced them, so both comparisons
        // are repeated until they hold or time runs out.
        QTRY_COMPARE(m_form->palette().color(QPalette::Window), QColor(0, 0, 128));
        QTRY_COMPARE(m_field->calendar()->grab().toImage(), calendarBefore);
        QCOMPARE(m_field->calendar()->palette().color(QPalette::Highlight),
                 desktop.color(QPalette::Highlight));
    }

    void calendarDaysReadable_data()
    {
        QTest::addColumn<QString>("scheme"); // the desktop's colour scheme
        QTest::addColumn<QDate>("page");
        QTest::addColumn<QDate>("day"); // invalid: the weekday names
        QTest::addColumn<QString>("ink"); // text, black or grey
        const QDate july(2000, 7, 1);
        const QDate last(2050, 1, 1);
        const QDate first(1900, 1, 1);
        // The toolkit's pale grey for the neighbouring days, qt6ct's darker, and qt6ct's airy,
        // whose disabled window text is white.
        for (const QString scheme : {"light", "dark", "airy"}) {
            // The dark scheme's text is white and would vanish on the white month, so black is
            // expected there. The other schemes keep their own text colour.
            const QString text = scheme == u"dark" ? "black" : "text";
            const QByteArray name = scheme.toLatin1() + ": ";
            QTest::newRow(name + "a day of the month") << scheme << july << july.addDays(9) << text;
            QTest::newRow(name + "weekday names") << scheme << july << QDate() << text;
            QTest::newRow(name + "a neighbouring day")
                << scheme << july << QDate(2000, 6, 30) << "grey";
            // July 1, 2000 is a Saturday, so on a page whose weeks start on Sunday August 5 is the
            // very last of the 42 day cells, and June 30 stands right before the 1st.
            QTest::newRow(name + "a neighbouring day after")
                << scheme << july << QDate(2000, 8, 5) << "grey";
            QTest::newRow(name + "the last day") << scheme << last << last << text;
            // On the page of January 2050 the days from the 2nd on belong to the month shown but
            // lie past the range, and they are expected in the same grey as neighbouring days.
            QTest::newRow(name + "after the last day")
                << scheme << last << QDate(2050, 1, 10) << "grey";
            QTest::newRow(name + "the end of the last page")
                << scheme << last << QDate(2050, 1, 31) << "grey";
            QTest::newRow(name + "the first day") << scheme << first << first << text;
            QTest::newRow(name + "before the first day")
                << scheme << first << QDate(1899, 12, 31) << "grey";
        }
    }
    // Sets the scheme before the form is created, because the calendar takes its colours at
    // creation, then opens the calendar and measures the colour really painted in one cell.
    void calendarDaysReadable()
    {
        QFETCH(QString, scheme);
        QFETCH(QDate, page);
        QFETCH(QDate, day);
        QFETCH(QString, ink);
        const QPalette desktop = QGuiApplication::palette();
        const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
        QPalette palette = desktop;
        if (scheme == u"light") {
            // This grey is 80 levels lighter than the expected 0x6e in each channel, well beyond
            // the tolerance, so a calendar that used it unchanged would fail. The white of the
            // airy scheme is further off still.
            palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xbe, 0xbe, 0xbe));
        } else if (scheme == u"airy") {
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::Base, QColor(0xc8, 0xc8, 0xc8));
            palette.setColor(QPalette::Highlight, QColor(0x09, 0x86, 0xd3));
            palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
        } else {
            // qt6ct's "darker" scheme: white text on dark grey, a grey for disabled text.
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
            palette.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
            palette.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
            palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        }
        QApplication::setPalette(palette);
        delete m_form;
        m_form = new TForm1;
        m_field = m_form->DateTimePicker1;
        const QColor expected = ink == u"black" ? QColor(Qt::black)
            : ink == u"grey"                    ? QColor(0x6e, 0x6e, 0x6e)
                                                : palette.color(QPalette::Text);
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTest::keyClick(m_field, Qt::Key_F4);
        QCalendarWidget *calendar = m_field->calendar();
        QTRY_VERIFY_WITH_TIMEOUT(calendar->window()->isVisible(), 5000);
        // Turns the page without touching the selected day, so the field keeps July 2, 2000, which
        // the check at the end relies on.
        calendar->setCurrentPage(page.year(), page.month());
        const QModelIndex cell = cellOf(calendar, day);
        QVERIFY(cell.isValid());
        const QColor drawn = inkIn(calendar, cell);
        // The thin stems of a condensed face are antialiased, so that the darkest pixel of a short
        // name can be a little lighter than its ink.
        const int tolerance = 32;
        // Each channel is compared by itself. The tolerance alone would accept greys up to 0x8e
        // for an expected 0x6e, and the contrast check that follows limits how light the ink may
        // be against white.
        QVERIFY2(
            qAbs(drawn.red() - expected.red()) <= tolerance
                && qAbs(drawn.green() - expected.green()) <= tolerance
                && qAbs(drawn.blue() - expected.blue()) <= tolerance,
            qPrintable(QStringLiteral("drawn %1, expected %2").arg(drawn.name(), expected.name())));
        // Readable on the month's white, with the same allowance for the antialiased stems.
        QVERIFY2(calendar::contrastRatio(drawn, Qt::white) >= 4.0, qPrintable(drawn.name()));

        // A day outside the range stays out of reach.
        if (day.isValid() && (day < QDate(1900, 1, 1) || day > QDate(2050, 1, 1))) {
            QTableView *view = calendar->findChild<QTableView *>();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(cell).center());
            QCOMPARE(dateOf(m_field->value()), QDate(2000, 7, 2));
            // The field could keep its value while the calendar still marked the day, so the
            // calendar's own selection is checked as well.
            QVERIFY(calendar->selectedDate() != day);
        }
    }

private:
    // The cell of the day on the calendar's page; an invalid day: the header of the first weekday.
    static QModelIndex cellOf(QCalendarWidget *calendar, QDate day)
    {
        QTableView *view = calendar->findChild<QTableView *>();
        QAbstractItemModel *model = view->model();
        // With week numbers shown, column 0 holds them. It has to be left out, since week number 1
        // would be taken for the first of the month.
        const int firstColumn
            = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
        if (!day.isValid())
            return model->index(0, firstColumn);
        // The page's first of the month is the first cell that reads 1.
        const int columns = model->columnCount() - firstColumn;
        for (int i = 0; i < 6 * columns; ++i) {
            // Row 0 of the model holds the weekday names, so the six weeks start at row 1. Cells
            // before the 1st belong to the end of the month before and read high numbers.
            const QModelIndex index = model->index(1 + i / columns, firstColumn + i % columns);
            if (index.data().toInt() != 1)
                continue;
            const QDate firstOfMonth(calendar->yearShown(), calendar->monthShown(), 1);
            const int at = i + int(firstOfMonth.daysTo(day));
            // A day before the page gives a negative count and one after it 42 or more. Without
            // this test the division would lead to a wrong row.
            if (at < 0 || at >= 6 * columns)
                return {};
            return model->index(1 + at / columns, firstColumn + at % columns);
        }
        return {};
    }
    // The colour of the cell's text: of the colours painted in it, the one farthest from its
    // background.
    static QColor inkIn(QCalendarWidget *calendar, const QModelIndex &cell)
    {
        QTableView *view = calendar->findChild<QTableView *>();
        const QImage image = view->viewport()->grab(view->visualRect(cell)).toImage();
        const QColor background = image.pixelColor(1, 1);
        const auto distance = [&](const QColor &c) {
            return qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                + qAbs(c.blue() - background.blue());
        };
        QColor ink = background;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (distance(image.pixelColor(x, y)) > distance(ink))
                    ink = image.pixelColor(x, y);
        return ink;
    }

    // Reads the line edit inside the field, which holds the visible selection.
    QString selectedText() const { return m_field->findChild<QLineEdit *>()->selectedText(); }

    // Owned by the fixture: created in init() or by a test that replaces it, and deleted in
    // cleanup().
    TForm1 *m_form = nullptr;
    // Belongs to the form and is invalid once that is deleted, so it is fetched anew with each new
    // form.
    calendar::DateTimePicker *m_field = nullptr;
};

XSESSION_TEST_MAIN(TestDateField, 96)
#include "tst_datefield.moc"
