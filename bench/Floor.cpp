// SPDX-License-Identifier: MIT
// The floor: the same toolkit controls bare, with nothing of the program's own but the choices any
// program made of them could make. A window of the same size whose title is fifteen spaces and the
// time, set before it shows and refreshed every 500 ms, a date field with its calendar popup and
// no blinking text cursor, and a label showing a 189 x 152 pixmap. No program made of these
// controls need do worse.
//
// With --fair it also does the work the program's design asks for, the way the toolkit offers it:
// the same built-in picture decoded by the toolkit's JPEG plugin and stretched into the label, the
// same window and application icons, the navy palette and a fixed size.
#include "assets/IconPixels.h"

#include <QApplication>
#include <QDateEdit>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QStyleHints>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

QIcon iconOf(std::initializer_list<platform::IconPixels> images)
{
    QIcon icon;
    for (const platform::IconPixels &image : images)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.argb), image.width,
                                      image.height, QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

} // namespace

int main(int argc, char **argv)
{
    const bool fair = argc > 1 && std::strcmp(argv[argc - 1], "--fair") == 0;
    QApplication app(argc, argv);
    // The field edits one part at a time, so it needs no blinking cursor.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (fair)
        QApplication::setWindowIcon(iconOf({assets::Project1}));
    QWidget window;
    window.resize(204, 188);
    window.move(425, 250);
    auto *field = new QDateEdit(&window);
    field->setCalendarPopup(true);
    field->setGeometry(3, 6, 198, 21);
    auto *label = new QLabel(&window);
    if (fair) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 128));
        window.setPalette(palette);
        window.setFixedSize(204, 188);
        window.setWindowIcon(iconOf({assets::smiley32, assets::smiley16}));
        label->setPixmap(QPixmap::fromImage(
            QImage(QStringLiteral(":/picture.jpg"))
                .scaled(189, 152, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    } else {
        QPixmap pixmap(189, 152);
        pixmap.fill(QColor(145, 56, 100));
        label->setPixmap(pixmap);
    }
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
