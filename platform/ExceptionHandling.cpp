// SPDX-License-Identifier: MIT
#include "ExceptionHandling.h"

#include "AbortException.h"
#include "ApplicationTitle.h"
#include "ErrorText.h"
#include "FatalError.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <new>

namespace platform {

namespace {

void showErrorBox(const QString &message)
{
    // Without a parent the box is application modal: every window of the program is disabled while
    // it is open, and its nested event loop keeps the timers ticking.
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message),
                    QMessageBox::Ok);
    box.exec();
    // The exception may have cut a paint short, and the toolkit takes what it had painted by then
    // as done. Once the event that raised it has returned, every window paints again.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->update();
        },
        Qt::QueuedConnection);
}

} // namespace

void showCurrentException()
{
    try {
        throw;
    } catch (const AbortException &) {
    } catch (const std::bad_alloc &) {
        // The toolkit is not made to go on after an allocation failed inside it, and a box
        // needs memory of its own: the program ends the one way.
        fatal::endOutOfMemory();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown exception"));
    }
}

void showExceptionLater(std::exception_ptr exception)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exception] {
            try {
                std::rethrow_exception(exception);
            } catch (...) {
                showCurrentException();
            }
        },
        Qt::QueuedConnection);
}

} // namespace platform
