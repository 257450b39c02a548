// SPDX-License-Identifier: MIT
// What the field relies on of the toolkit's make-up of its widgets, checked against the toolkit
// release it runs on: each fails when a release changes what the program takes for granted.
#include "calendar/ToolkitParts.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace calendar::toolkitparts;

namespace {

// The columns of an image that hold any pixel other than white.
QList<int> inkedColumns(const QImage &image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                columns.append(x);
                break;
            }
    return columns;
}

} // namespace

class TestToolkitParts : public QObject
{
    Q_OBJECT

private slots:
    void calendarDaysAreItsOneTableView()
    {
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 6, 17));
        QTableView *days = calendarDays(&calendar);
        QVERIFY(days);
        // The view that shows the days: the selected one among its cells.
        bool found = false;
        for (int row = 0; row < days->model()->rowCount() && !found; ++row)
            for (int column = 0; column < days->model()->columnCount() && !found; ++column)
                found = days->model()->index(row, column).data().toString() == u"17";
        QVERIFY(found);
    }

    void calendarButtonsAreToolButtons()
    {
        QCalendarWidget calendar;
        int buttons = 0;
        for (QWidget *part : calendar.findChildren<QWidget *>())
            buttons += isCalendarButton(part);
        // The month, the year, the months before and after.
        QVERIFY2(buttons >= 4, qPrintable(QString::number(buttons)));
    }

    // The text drawn by the line edit stands exactly its inset from the text area's left edge:
    // the columns it inks are those of the same text drawn there.
    void lineEditKeepsItsInset()
    {
        QLineEdit edit;
        edit.setFrame(false);
        edit.setTextMargins(3, 0, 0, 0);
        QPalette palette = edit.palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        edit.setPalette(palette);
        edit.setText(QStringLiteral("Wednesday 17"));
        edit.resize(200, 30);
        QImage drawn(edit.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        edit.render(&drawn);

        QImage expected(edit.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(edit.font());
            painter.setPen(Qt::black);
            const int left
                = edit.contentsRect().marginsRemoved(edit.textMargins()).left() + lineEditTextInset;
            painter.drawText(QPoint(left, edit.height() / 2), edit.text());
        }
        QVERIFY(!inkedColumns(drawn).isEmpty());
        QCOMPARE(inkedColumns(drawn), inkedColumns(expected));
    }
};

QTEST_MAIN(TestToolkitParts)
#include "tst_toolkitparts.moc"
