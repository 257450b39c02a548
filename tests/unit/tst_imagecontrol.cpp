// SPDX-License-Identifier: MIT
// The picture control as it paints: the decoded picture it shows, stretched once for each size.
#include "picture/ImageControl.h"
#include "picture/JpegDecoder.h"
#include "picture/Stretch.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace picture;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray builtInPicture()
{
    return contents(QStringLiteral(PICTURE_PATH));
}

// What the control shows, painted into an image of its size.
QImage painted(ImageControl &control)
{
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    control.render(&image);
    return image;
}

// The picture decoded and stretched here, in this thread, as the control did before it decoded on
// a thread of its own.
QImage expected(const QSize &size)
{
    return stretchNearest(decodeJpeg(builtInPicture()), size).convertToFormat(QImage::Format_RGB32);
}

// The threads of this process, as the kernel lists them.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

class TestImageControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!builtInPicture().isEmpty()); }

    void paintsThePictureDecodedAheadUnchanged_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the window's frame") << QSize(189, 152);
        QTest::newRow("the picture's own size") << QSize(217, 200);
        QTest::newRow("narrow and tall") << QSize(60, 300);
    }
    void paintsThePictureDecodedAheadUnchanged()
    {
        QFETCH(QSize, size);
        ImageControl control;
        control.setStretch(true);
        control.resize(size);
        control.setJpeg(builtInPicture());
        QVERIFY(control.decodedImage().isNull());
        const QImage first = painted(control);
        QCOMPARE(control.decodedImage(), decodeJpeg(builtInPicture()));
        QCOMPARE(first, expected(size));
    }

    void repaintDoesNotStretchAgain()
    {
        ImageControl control;
        control.setStretch(true);
        control.resize(189, 152);
        control.setJpeg(builtInPicture());
        const QImage first = painted(control);
        const qint64 stretched = control.stretchedImage().cacheKey();
        QCOMPARE(control.stretchedImage().size(), QSize(189, 152));
        const QImage again = painted(control);
        QCOMPARE(control.stretchedImage().cacheKey(), stretched);
        QCOMPARE(again, first);
    }

    void newSizeStretchesAgain()
    {
        ImageControl control;
        control.setStretch(true);
        control.resize(189, 152);
        control.setJpeg(builtInPicture());
        painted(control);
        control.resize(100, 80);
        QCOMPARE(painted(control), expected(QSize(100, 80)));
        QCOMPARE(control.stretchedImage().size(), QSize(100, 80));
    }

    void newStreamIsShownInstead()
    {
        ImageControl control;
        control.setStretch(true);
        control.resize(189, 152);
        const QByteArray other = contents(QStringLiteral(OTHER_PICTURE_PATH));
        QVERIFY(!other.isEmpty());
        control.setJpeg(other);
        painted(control);
        // Of the same size as before, the new picture is still stretched anew.
        control.setJpeg(builtInPicture());
        QCOMPARE(painted(control), expected(QSize(189, 152)));
    }

    void destroyedBeforeItsFirstPaint()
    {
        // The stream is released with the control; the decoding under way is waited for, not left
        // reading it: once the control has gone, so has the thread that decoded for it.
        auto stream = std::make_unique<QByteArray>(builtInPicture());
        auto control = std::make_unique<ImageControl>();
        const int threadsBefore = threadCount();
        control->setJpeg(QByteArray::fromRawData(stream->constData(), stream->size()));
        control.reset();
        QVERIFY(threadCount() <= threadsBefore);
        stream.reset();
    }
};

QTEST_MAIN(TestImageControl)
#include "tst_imagecontrol.moc"
