// SPDX-License-Identifier: MIT
// The session manager's end of a session while the error box is open: a shut-down goes ahead
// without asking to interact, Die ends every event loop, the box's among them, and a cancelled
// shut-down or a session manager that goes away leaves the box open and the timer ticking.
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/x11/SessionManagerLoss.h"
#include "startup/Application.h"
#include "tests/support/Program.h"
#include "tests/support/SessionManager.h"
#include "xsession/XSession.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace testsupport;

namespace {

// Made before the application object, which connects to it as it starts.
SessionManager *manager = nullptr;

QMessageBox *openBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

} // namespace

class TestSessionErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(manager->clientRegistered(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(manager->saveYourselfDoneCount() >= 1, 5000);
    }

    // Die last: it ends the session.
    void sessionEventWithTheBoxOpen_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("shut-down cancelled") << "cancel";
        QTest::newRow("shut-down, then die") << "die";
    }
    void sessionEventWithTheBoxOpen()
    {
        QFETCH(QString, event);
        platform::Form form;
        form.setDesignClientSize(QSize(120, 80));
        form.scaleToDisplay();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        platform::Timer timer(&form);
        timer.setInterval(20);
        int ticks = 0;
        bool thrown = false;
        connect(&timer, &platform::Timer::fired, this, [&] {
            ++ticks;
            if (!thrown) {
                thrown = true;
                throw std::runtime_error("Disk full");
            }
        });

        // Everything happens inside the box's own event loop, which runs inside this one.
        QEventLoop outer;
        enum class Step { WaitForBox, WaitForSave, WaitForTicks, Done } step = Step::WaitForBox;
        int savesBefore = 0;
        int ticksAtCancel = 0;
        bool boxStayed = false;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] {
            if (!openBox())
                return;
            switch (step) {
            case Step::WaitForBox:
                savesBefore = manager->saveYourselfDoneCount();
                manager->saveYourselfForShutdown();
                step = Step::WaitForSave;
                break;
            case Step::WaitForSave:
                if (manager->saveYourselfDoneCount() == savesBefore)
                    break;
                ticksAtCancel = ticks;
                if (event == u"die") {
                    manager->die();
                    step = Step::Done;
                } else {
                    manager->shutdownCancelled();
                    step = Step::WaitForTicks;
                }
                break;
            case Step::WaitForTicks:
                if (ticks > ticksAtCancel + 10) {
                    boxStayed = true;
                    openBox()->buttons().first()->click();
                    outer.quit();
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
            }
        });
        driver.start(10);
        QTimer::singleShot(10000, &outer, &QEventLoop::quit);
        QElapsedTimer running;
        running.start();
        outer.exec();
        driver.stop();

        QVERIFY(step == Step::Done);
        QVERIFY(manager->lastSaveSucceeded());
        QCOMPARE(manager->interactRequestCount(), 0);
        if (event == u"die") {
            // The loops ended, the box's and the one it ran in, well before the time ran out.
            QVERIFY(running.elapsed() < 5000);
            QCOMPARE(openBox(), nullptr);
        } else {
            QVERIFY(boxStayed);
        }
    }
};

int main(int argc, char **argv)
{
    XSession session(XSession::Options{96});
    SessionManager sessionManager;
    manager = &sessionManager;
    qputenv("SESSION_MANAGER", sessionManager.address().toLocal8Bit());
    platform::x11::surviveLostSessionManager();
    startup::Application app(argc, argv);
    TestSessionErrorBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sessionerrorbox.moc"
