// SPDX-License-Identifier: MIT
// The floor: the same toolkit controls bare, with nothing of the program's own but the choices any
// program made of them could make. A window of the same size whose title is fifteen spaces and the
// time, refreshed every 500 ms, a date field with its calendar popup and no blinking text cursor,
// and a label showing a 189 x 152 pixmap. No program made of these controls need do worse.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPixmap>
#include <QStyleHints>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The field edits one part at a time, so it needs no blinking cursor.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QWidget window;
    window.resize(204, 188);
    window.move(425, 250);
    auto *field = new QDateEdit(&window);
    field->setCalendarPopup(true);
    field->setGeometry(3, 6, 198, 21);
    auto *label = new QLabel(&window);
    QPixmap pixmap(189, 152);
    pixmap.fill(QColor(145, 56, 100));
    label->setPixmap(pixmap);
    label->setGeometry(7, 27, 189, 152);
    const auto refresh = [&window] {
        // The widget itself leaves an unchanged title alone.
        window.setWindowTitle(QStringLiteral("               ")
                              + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window, refresh);
    timer.start(500);
    refresh();
    window.show();
    return app.exec();
}
