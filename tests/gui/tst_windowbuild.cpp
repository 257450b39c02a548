// SPDX-License-Identifier: MIT
// A failure while the window is built unwinds through parts that are all owned: the exception
// reaches the caller, and nothing of the half-built window is left behind.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <stdexcept>

class TestWindowBuild : public QObject
{
    Q_OBJECT

private slots:
    void builtInPictureMissing()
    {
        // The window finds its picture among the resources built into the program, once the
        // form and its picture control are made and before the date field and the timer are.
        Q_CLEANUP_RESOURCE(assets);
        const auto restore = qScopeGuard([] { Q_INIT_RESOURCE(assets); });
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        QString raised;
        try {
            TForm1 form;
        } catch (const std::runtime_error &e) {
            raised = QString::fromUtf8(e.what());
        }
        QCOMPARE(raised, QStringLiteral("The built-in picture is missing"));
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
        QCOMPARE(Form1, nullptr);
    }

    void builtWholeOnceThePictureIsThere()
    {
        TForm1 form;
        QVERIFY(form.Image1 && form.DateTimePicker1 && form.Timer1);
        QCOMPARE(form.DateTimePicker1->parentWidget(), static_cast<QWidget *>(&form));
    }
};

XSESSION_TEST_MAIN(TestWindowBuild, 96)
#include "tst_windowbuild.moc"
