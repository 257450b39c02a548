// SPDX-License-Identifier: MIT
// What a screen reader is told about the window and its controls.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "picture/ImageControl.h"
#include "tests/support/Program.h"
#include "tests/support/XSession.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

int nameChanges = 0;

void countNameChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged)
        ++nameChanges;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void namesAndDescriptions()
    {
        TForm1 form;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Project1"));

        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(form.DateTimePicker1);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Date"));
        QVERIFY(field->text(QAccessible::Description).contains(QStringLiteral("1900-01-01")));
        QVERIFY(field->text(QAccessible::Description).contains(QStringLiteral("2050-01-01")));
        QVERIFY(window->indexOfChild(field) >= 0);

        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(form.Image1);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Picture"));
        QCOMPARE(picture->text(QAccessible::Description),
                 QStringLiteral("Click Down Arrow Calendar"));
        QVERIFY(!picture->state().focusable);
    }

    void tickingTitleIsNotANewName()
    {
        TForm1 form;
        QAccessible::installUpdateHandler(countNameChanges);
        form.showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QString first = form.windowTitle();
        QVERIFY(testsupport::pollUntil([&] { return form.windowTitle() != first; }, 2500));
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(nameChanges, 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name),
                 QStringLiteral("Project1"));
    }
};

XSESSION_TEST_MAIN(TestAccessibility, 96)
#include "tst_accessibility.moc"
