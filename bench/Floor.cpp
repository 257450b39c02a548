// SPDX-License-Identifier: MIT
// The floor: the same toolkit controls bare, with nothing of the program's own. A window of the
// same size whose title ticks every 500 ms, a date field with its calendar popup, and a label
// showing a 189 x 152 pixmap. No program made of these controls can do better.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(204, 188);
    auto *field = new QDateEdit(&window);
    field->setCalendarPopup(true);
    field->setGeometry(3, 6, 198, 21);
    auto *label = new QLabel(&window);
    QPixmap pixmap(189, 152);
    pixmap.fill(QColor(145, 56, 100));
    label->setPixmap(pixmap);
    label->setGeometry(7, 27, 189, 152);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window,
                     [&window] { window.setWindowTitle(QTime::currentTime().toString()); });
    timer.start(500);
    // Titled from the start, so that start-up compares the cost of the controls alone.
    window.setWindowTitle(QTime::currentTime().toString());
    window.show();
    return app.exec();
}
