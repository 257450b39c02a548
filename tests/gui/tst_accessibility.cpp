// SPDX-License-Identifier: MIT
// What a screen reader is told about the window and its controls, through the toolkit's own
// accessibility interfaces in this process.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "picture/ImageControl.h"
#include "platform/ApplicationTitle.h"
#include "platform/WindowTitle.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QAccessible>
#include <QApplication>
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

    void windowNameFollowsTheTitle()
    {
        TForm1 form;
        form.showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
        QString title = platform::windowTitle(form);
        for (int tick = 0; tick < 2; ++tick) {
            QTRY_VERIFY_WITH_TIMEOUT(platform::windowTitle(form) != title, 2500);
            title = platform::windowTitle(form);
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
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessibility.moc"
