// SPDX-License-Identifier: MIT
// Draws the program's icons and its picture and writes them into the folder given as the only
// argument. The outputs are committed; run this only to make them again.
#include <QtGui>

#include <cmath>
#include <cstdio>
#include <jpeglib.h>

namespace {

// The common sixteen-colour palette (black, white, two greys, six hues at half and full
// intensity); the icons use these alone, so they look the same on a display of sixteen colours.
const QList<QRgb> sixteenColors = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Maps a drawing onto the sixteen colours, with fully transparent pixels for the mask.
QImage toSixteenColors(const QImage &drawing)
{
    QImage result(drawing.size(), QImage::Format_Indexed8);
    QList<QRgb> table = sixteenColors;
    table.append(qRgba(0, 0, 0, 0));
    result.setColorTable(table);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb pixel = drawing.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                result.setPixel(x, y, 16);
                continue;
            }
            int best = 0;
            int bestDistance = INT_MAX;
            for (int i = 0; i < sixteenColors.size(); ++i) {
                const QRgb c = sixteenColors.at(i);
                const int dr = qRed(c) - qRed(pixel), dg = qGreen(c) - qGreen(pixel),
                          db = qBlue(c) - qBlue(pixel);
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            result.setPixel(x, y, uint(best));
        }
    }
    return result;
}

QImage smiley(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const double s = size / 32.0;
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing, size >= 32);
    p.setPen(QPen(Qt::black, size >= 32 ? 2.0 : 2.0 / s * 0.5 + 1.0));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(9.5, 9, 4, 5.5));
    p.drawEllipse(QRectF(18.5, 9, 4, 5.5));
    // The tongue first, so that the mouth line runs over it.
    p.setBrush(QColor(255, 0, 0));
    p.drawChord(QRectF(13, 17, 8, 10), 180 * 16, 180 * 16);
    p.setPen(QPen(Qt::black, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(7.5, 8, 17, 15), 200 * 16, 140 * 16);
    p.end();
    return toSixteenColors(image);
}

// A small calendar page with a clock in its corner.
QImage applicationIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(2, 4, 24, 24);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(2, 4, 24, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.drawRect(5 + column * 5, 13 + row * 5, 3, 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(17, 17, 14, 14));
    p.drawLine(QPointF(24, 24), QPointF(24, 19.5));
    p.drawLine(QPointF(24, 24), QPointF(27.5, 24));
    p.end();
    return toSixteenColors(image);
}

bool save(const QImage &image, const QString &path, const char *format)
{
    // Qt's XPM writer turns an indexed image into opaque RGB and so would drop the mask; given
    // the same pixels with an alpha channel, it writes the transparent ones as "None".
    const QImage written
        = qstrcmp(format, "XPM") == 0 ? image.convertToFormat(QImage::Format_ARGB32) : image;
    if (!written.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

bool makePicture(const QString &path);
QImage applicationIconImage(int size);
QByteArray applicationIconSvg();

namespace {

bool saveText(const QByteArray &text, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = save(smiley(32), folder + QStringLiteral("/smiley32.xpm"), "XPM")
        && save(smiley(16), folder + QStringLiteral("/smiley16.xpm"), "XPM")
        && save(applicationIcon(), folder + QStringLiteral("/Project1.xpm"), "XPM")
        && save(applicationIcon(), folder + QStringLiteral("/Project1.png"), "PNG")
        && save(applicationIconImage(48), folder + QStringLiteral("/Project1-48.png"), "PNG")
        && saveText(applicationIconSvg(), folder + QStringLiteral("/Project1.svg"))
        && makePicture(folder + QStringLiteral("/picture.jpg"));
    return ok ? 0 : 1;
}
