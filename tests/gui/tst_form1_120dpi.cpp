// SPDX-License-Identifier: MIT
// The main window scaled to a display of 120 pixels per inch, where "0" in the window font is 16
// pixels high instead of 13.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "picture/ImageControl.h"
#include "tests/support/XSession.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestForm1At120Dpi : public QObject
{
    Q_OBJECT

private slots:
    void scaledAsDesigned()
    {
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 120);
        TForm1 form;
        QCOMPARE(form.font().pixelSize(), 14); // MulDiv(-11, 120, 96) = -14
        QCOMPARE(QFontMetrics(form.font()).height(), 16);
        QCOMPARE(form.size(), QSize(251, 231));
        QCOMPARE(form.pos(), QPoint(425, 250)); // never scaled
        QCOMPARE(form.Image1->geometry(), QRect(9, 33, 232, 187));
        const QRect field = form.DateTimePicker1->geometry();
        QCOMPARE(field.topLeft(), QPoint(4, 7));
        QCOMPARE(field.width(), 243);
        // 7 points at this density, scaled through whole points to 9: height -15, not -14.
        QCOMPARE(form.DateTimePicker1->font().pixelSize(), 15);
        // The field's height follows its font instead of being stretched.
        QCOMPARE(field.height(), 8 + QFontMetrics(form.DateTimePicker1->font()).height());
    }
};

XSESSION_TEST_MAIN(TestForm1At120Dpi, 120)
#include "tst_form1_120dpi.moc"
