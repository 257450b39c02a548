// SPDX-License-Identifier: MIT
// Exceptions that escape a handler: shown in the error box where the event was dispatched, and
// the program goes on.
#include "platform/AbortException.h"
#include "platform/ApplicationTitle.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "startup/Startup.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Gives the message box that is open at the moment, or null when no modal widget is active or the
// active one is of another kind. The timers below poll it, as the code that opens the box hands
// out no pointer.
QMessageBox *openBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

} // namespace

// Lets a timer handler, a window handler and a startup failure raise the error box, and checks its
// contents and that the program runs on. An open box blocks its caller in an event loop of its
// own, so each test first starts a polling timer, which reads the box and clicks its button from
// inside that loop. The last test throws the silent exception and expects no box.
class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    // A full stop is added to a message that lacks closing punctuation; one that ends in an
    // exclamation mark stays as it is, and an empty one does not become a lone full stop.
    void timerHandlerException_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop appended") << "Disk full"
                                            << "Disk full.";
        QTest::newRow("ends in '!'") << "Stop!"
                                     << "Stop!";
        QTest::newRow("empty") << ""
                               << "";
    }
    void timerHandlerException()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        platform::Form form;
        form.setDesignClientSize(QSize(120, 80));
        form.scaleToDisplay();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        platform::Timer timer(&form);
        timer.setInterval(20);
        int ticks = 0;
        int ticksWhileOpen = 0;
        connect(&timer, &platform::Timer::fired, this, [&] {
            ++ticks;
            if (openBox())
                ++ticksWhileOpen;
            // Counted before the throw, so that the handler fails on the first tick alone. Later
            // ticks just count, also while the box is open.
            if (ticks == 1)
                throw std::runtime_error(message.toStdString());
        });

        // The box runs an event loop of its own, so it is read and closed from inside that loop.
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> buttons;
        Qt::WindowModality modality = Qt::NonModal;
        bool closed = false;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            QMessageBox *box = openBox();
            // Waits for three ticks under the open box, so ticks is at least 4 by then. This shows
            // that the box does not hold up the program's timers.
            if (!box || ticksWhileOpen < 3)
                return;
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->standardButton(button));
            modality = box->windowModality();
            // Stopped before the click, so that the box is not read a second time and no button is
            // added twice to the list. The contents are copied first because the box may be gone
            // after the click.
            reader.stop();
            box->buttons().first()->click();
            closed = true;
        });
        reader.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
        QCOMPARE(text, shown);
        QCOMPARE(title, platform::applicationTitle());
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(modality, Qt::ApplicationModal);
        QTRY_VERIFY_WITH_TIMEOUT(openBox() == nullptr, 5000);
        // Afterwards the program goes on.
        const int after = ticks;
        // Asks for at least three more ticks after the box has closed.
        QTRY_VERIFY_WITH_TIMEOUT(ticks > after + 2, 5000);
    }

    void windowHandlerException()
    {
        platform::Form form;
        form.setDesignClientSize(QSize(120, 80));
        form.scaleToDisplay();
        connect(&form, &platform::Form::activated, this,
                [] { throw std::runtime_error("Activation failed"); });
        QString text;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            if (QMessageBox *box = openBox()) {
                text = box->text();
                box->buttons().first()->click();
            }
        });
        // Must run before show(): the handler may throw during that call, and the box would then
        // keep it from returning until something clicks the button.
        reader.start(10);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
        QCOMPARE(text, QStringLiteral("Activation failed."));
        QTRY_VERIFY_WITH_TIMEOUT(openBox() == nullptr, 5000);
        QVERIFY(form.isVisible());
    }

    // The call returns once the poll has closed the box, and its result is 1. The message is shown
    // exactly as given, without the full stop that escaped exceptions get.
    void startupFailureShowsTheFatalBox()
    {
        QString text, title;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            if (QMessageBox *box = openBox()) {
                text = box->text();
                title = box->windowTitle();
                box->buttons().first()->click();
            }
        });
        reader.start(10);
        QCOMPARE(startup::reportStartupFailure(QStringLiteral("Project1"),
                                               QStringLiteral("Not enough timers available")),
                 1);
        QCOMPARE(text, QStringLiteral("Not enough timers available"));
        QCOMPARE(title, QStringLiteral("Project1"));
    }

    // The handler throws on every tick, so reaching five ticks shows that the timer outlives each
    // of the exceptions.
    void silentAbortShowsNothing()
    {
        platform::Form form;
        platform::Timer timer(&form);
        timer.setInterval(10);
        int ticks = 0;
        connect(&timer, &platform::Timer::fired, this, [&] {
            ++ticks;
            throw platform::AbortException();
        });
        // A box would run its own event loop and never let the poll end; it is closed from inside
        // that loop, and the test fails on it at once.
        QString shown;
        bool boxOpened = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QMessageBox *box = openBox()) {
                boxOpened = true;
                shown = box->text();
                box->buttons().first()->click();
            }
        });
        closer.start(10);
        // Ends on a box as well, so that a failure is reported with the text of the box instead of
        // as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5 || boxOpened, 5000);
        QVERIFY2(!boxOpened, qPrintable(QStringLiteral("a box was shown: ") + shown));
    }
};

XSESSION_TEST_MAIN(TestErrorBox, 96)
#include "tst_errorbox.moc"
