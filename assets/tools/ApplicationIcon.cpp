// SPDX-License-Identifier: MIT
// The application icon at the larger sizes of the icon theme, as shapes on the same 32-unit grid as
// the built-in 32 x 32 image, so that every size shows the same picture.
#include <QtGui>

namespace {

struct Shape
{
    enum Kind { Rectangle, Circle, Line };
    Kind kind;
    QRectF box; // for a line, its two ends are the box's top-left and bottom-right
    QColor fill; // invalid for none
    double pen; // 0 for none; the pen is black
};

// The built-in image draws one-pixel outlines on the pixel grid; here they run through the
// middle of those pixels.
QList<Shape> shapes()
{
    QList<Shape> list = {
        {Shape::Rectangle, QRectF(2.5, 4.5, 24, 24), Qt::white, 1},
        {Shape::Rectangle, QRectF(2.5, 4.5, 24, 6), QColor(0, 0, 128), 1},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            list.append({Shape::Rectangle, QRectF(5 + column * 5, 13 + row * 5, 3, 3),
                         QColor(128, 128, 128), 0});
    list.append({Shape::Circle, QRectF(17, 17, 14, 14), QColor(255, 255, 0), 1.5});
    list.append({Shape::Line, QRectF(QPointF(24, 24), QPointF(24, 19.5)), QColor(), 1.5});
    list.append({Shape::Line, QRectF(QPointF(24, 24), QPointF(27.5, 24)), QColor(), 1.5});
    return list;
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

QImage applicationIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    for (const Shape &shape : shapes()) {
        p.setPen(shape.pen > 0
                     ? QPen(Qt::black, shape.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                     : QPen(Qt::NoPen));
        p.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        switch (shape.kind) {
        case Shape::Rectangle:
            p.drawRect(shape.box);
            break;
        case Shape::Circle:
            p.drawEllipse(shape.box);
            break;
        case Shape::Line:
            p.drawLine(shape.box.topLeft(), shape.box.bottomRight());
            break;
        }
    }
    return image;
}

QByteArray applicationIconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
                                 "height=\"32\" viewBox=\"0 0 32 32\">\n");
    for (const Shape &shape : shapes()) {
        const QString paint
            = QStringLiteral(
                  "fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\" stroke-linecap=\"square\"")
                  .arg(shape.fill.isValid() ? shape.fill.name() : QStringLiteral("none"),
                       shape.pen > 0 ? QStringLiteral("#000000") : QStringLiteral("none"),
                       number(shape.pen));
        const QRectF &b = shape.box;
        switch (shape.kind) {
        case Shape::Rectangle:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5/>\n")
                       .arg(number(b.x()), number(b.y()), number(b.width()), number(b.height()),
                            paint);
            break;
        case Shape::Circle:
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
                       .arg(number(b.center().x()), number(b.center().y()), number(b.width() / 2),
                            paint);
            break;
        case Shape::Line:
            svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>\n")
                       .arg(number(b.left()), number(b.top()), number(b.right()),
                            number(b.bottom()), paint);
            break;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
