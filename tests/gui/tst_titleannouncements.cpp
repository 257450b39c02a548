// SPDX-License-Identifier: MIT
// How often a screen reader is told of the window's new name: once for each new title, shown
// or not, on every release of the toolkit. Counted in this process, with the accessibility
// bridge woken by a screen reader's flag on a bus of the test's own.
#include "platform/Form.h"
#include "tests/support/AccessibilityBus.h"
#include "xsession/XSession.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

const QObject *watched = nullptr;
int nameChanges = 0;

void countNameChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged && event->object() == watched)
        ++nameChanges;
}

} // namespace

class TestTitleAnnouncements : public QObject
{
    Q_OBJECT

private slots:
    void oncePerTitle_data()
    {
        QTest::addColumn<bool>("shown");
        // Shown, the toolkit writes the title to the X server at once; before the window has its
        // native window, it only keeps it.
        QTest::newRow("shown") << true;
        QTest::newRow("not yet shown") << false;
    }
    void oncePerTitle()
    {
        QFETCH(bool, shown);
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 5000);
        platform::Form form;
        form.resize(200, 100);
        if (shown) {
            form.showAsRequested(platform::ShowRequest::Normal);
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        // The interface a reader's first look makes.
        QVERIFY(QAccessible::queryAccessibleInterface(&form));
        watched = &form;
        nameChanges = 0;
        const QAccessible::UpdateHandler previous
            = QAccessible::installUpdateHandler(countNameChanges);
        form.setWindowTitle(QStringLiteral("               9:05:03 pm"));
        form.setWindowTitle(QStringLiteral("               9:05:04 pm"));
        QAccessible::installUpdateHandler(previous);
        watched = nullptr;
        QCOMPARE(nameChanges, 2);
    }
};

int main(int argc, char **argv)
{
    testsupport::XSession session(testsupport::XSession::Options{96});
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The bus is up, with the screen reader's flag, before the toolkit's bridge first looks.
    std::unique_ptr<testsupport::AccessibilityBus> bus;
    {
        QCoreApplication starting(argc, argv);
        bus = std::make_unique<testsupport::AccessibilityBus>();
        if (!bus->problem().isEmpty())
            qFatal("%s", qPrintable(bus->problem()));
    }
    QApplication app(argc, argv);
    TestTitleAnnouncements test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_titleannouncements.moc"
