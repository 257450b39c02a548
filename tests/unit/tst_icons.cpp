// SPDX-License-Identifier: MIT
// The icons built into the program and the one installed for the desktop entry: sixteen colours
// and a mask, so that the desktop shows them without a square around them.
#include "assets/IconPixels.h"
#include "platform/Icons.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

Q_DECLARE_METATYPE(const platform::IconPixels *)

namespace {

// The built-in pixels as they are, without a copy.
QImage viewOf(const platform::IconPixels &pixels)
{
    return QImage(reinterpret_cast<const uchar *>(pixels.argb), pixels.width, pixels.height,
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void maskedAtTheCornersOpaqueWithin_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("size");
        QTest::newRow("window icon, large") << viewOf(assets::smiley32) << 32;
        QTest::newRow("window icon, small") << viewOf(assets::smiley16) << 16;
        QTest::newRow("application icon") << viewOf(assets::Project1) << 32;
        QTest::newRow("application icon, installed")
            << QImage(QStringLiteral(ICON_SOURCE_DIR "/Project1.png")) << 32;
    }
    void maskedAtTheCornersOpaqueWithin()
    {
        QFETCH(QImage, image);
        QFETCH(int, size);
        image.convertTo(QImage::Format_ARGB32);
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
                    // Nothing hides behind the mask, as premultiplied pixels must be.
                    QCOMPARE(pixel, 0u);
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

    // The drawn XPM files are what is edited; the build's arrays must be their pixels exactly, as
    // the toolkit reads them.
    void builtInPixelsAreTheDrawnFiles_data()
    {
        QTest::addColumn<const platform::IconPixels *>("pixels");
        QTest::addColumn<QString>("file");
        QTest::newRow("window icon, large") << &assets::smiley32 << QStringLiteral("smiley32.xpm");
        QTest::newRow("window icon, small") << &assets::smiley16 << QStringLiteral("smiley16.xpm");
        QTest::newRow("application icon") << &assets::Project1 << QStringLiteral("Project1.xpm");
    }
    void builtInPixelsAreTheDrawnFiles()
    {
        QFETCH(const platform::IconPixels *, pixels);
        QFETCH(QString, file);
        const QImage drawn = QImage(QStringLiteral(ICON_SOURCE_DIR "/") + file, "XPM")
                                 .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!drawn.isNull());
        QCOMPARE(viewOf(*pixels).convertToFormat(QImage::Format_ARGB32), drawn);
    }

    void iconUsesThePixelsWhereTheyLie()
    {
        const QIcon icon = platform::iconFromPixels({assets::smiley32, assets::smiley16});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
        for (const platform::IconPixels *pixels : {&assets::smiley32, &assets::smiley16}) {
            const QImage shown = icon.pixmap(QSize(pixels->width, pixels->height)).toImage();
            QCOMPARE(shown, viewOf(*pixels));
            // Neither decoded nor copied.
            QCOMPARE(shown.constBits(), reinterpret_cast<const uchar *>(pixels->argb));
        }
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
