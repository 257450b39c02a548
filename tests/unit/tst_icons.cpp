// SPDX-License-Identifier: MIT
// The icons built into the program and the one installed for the desktop entry: sixteen colours
// and a mask, so that the desktop shows them without a square around them.
#include <QImage>
#include <QTest>

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void maskedAtTheCornersOpaqueWithin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("window icon, large") << QStringLiteral(":/smiley32.xpm") << 32;
        QTest::newRow("window icon, small") << QStringLiteral(":/smiley16.xpm") << 16;
        QTest::newRow("application icon") << QStringLiteral(":/Project1.xpm") << 32;
        QTest::newRow("application icon, installed")
            << QStringLiteral(ICON_SOURCE_DIR "/Project1.png") << 32;
    }
    void maskedAtTheCornersOpaqueWithin()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        QSet<QRgb> colors;
        int transparent = 0, opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // The mask is all or nothing.
                QVERIFY(qAlpha(pixel) == 0 || qAlpha(pixel) == 255);
                if (qAlpha(pixel) == 0) {
                    ++transparent;
                } else {
                    ++opaque;
                    colors << pixel;
                }
            }
        QVERIFY2(colors.size() <= 16, qPrintable(QString::number(colors.size())));
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        QVERIFY(transparent > 0 && opaque > size * size / 2);
    }
};

QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
