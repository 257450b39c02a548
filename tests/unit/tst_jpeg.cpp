// SPDX-License-Identifier: MIT
#include "picture/JpegDecoder.h"
#include "picture/JpegError.h"
#include "picture/Stretch.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace picture;

namespace {

// A file that cannot be opened gives an empty array, not an error. The tests then fail where they
// check the stream's size or where decodeJpeg throws on an empty stream.
QByteArray builtInPicture()
{
    QFile file(QStringLiteral(PICTURE_PATH));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One marker segment, with the payload stripped of both the marker and the two length bytes, so
// that offsets into it count from the first byte after the length.
struct Segment
{
    int marker;
    QByteArray payload;
};

// The marker segments before the scan data.
QList<Segment> headerSegments(const QByteArray &stream)
{
    QList<Segment> segments;
    // The start-of-image marker takes two bytes and carries no length, so the walk begins after
    // it.
    qsizetype at = 2;
    // A marker and its length need four bytes. The walk also stops at the first byte that is not
    // 0xFF, returning what it has gathered.
    while (at + 4 <= stream.size() && uchar(stream[at]) == 0xFF) {
        const int marker = uchar(stream[at + 1]);
        // The length is big-endian and counts its own two bytes but not the marker. A length of 16
        // means a payload of 14 bytes and a next segment 18 bytes further on.
        const int length = (uchar(stream[at + 2]) << 8) | uchar(stream[at + 3]);
        segments.append({marker, stream.mid(at + 4, length - 2)});
        // Start of scan: entropy-coded data without any length follows its header, so there is
        // nothing more to step over.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// Returns the payload of the first match. The prefix tells apart application segments that share a
// marker; left empty it matches them all. An empty result stands for "not there", so a segment
// without payload looks the same.
QByteArray segment(const QList<Segment> &segments, int marker, const QByteArray &prefix = {})
{
    for (const Segment &s : segments)
        if (s.marker == marker && s.payload.startsWith(prefix))
            return s.payload;
    return {};
}

// Reads two bytes, high byte first: 00 C8 gives 200. The casts keep bytes from 0x80 up from
// turning negative. The caller must see to it that both bytes exist.
int u16(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

} // namespace

// Checks the built-in stream itself, then what decodeJpeg makes of it and of damaged copies, and
// last the nearest-pixel stretch on numbered images.
class TestJpeg : public QObject
{
    Q_OBJECT

private slots:
    void streamIsABaseline217By200Jfif()
    {
        const QByteArray stream = builtInPicture();
        QCOMPARE(stream.size(), 30061);
        QVERIFY(stream.startsWith("\xFF\xD8"));
        QVERIFY(stream.endsWith("\xFF\xD9"));
        const QList<Segment> segments = headerSegments(stream);

        // The explicit length keeps the closing zero byte in the prefix, which conversion from a
        // plain literal would drop. The fields follow right after these five bytes.
        const QByteArray jfif = segment(segments, 0xE0, QByteArray("JFIF\0", 5));
        QVERIFY(!jfif.isEmpty());
        QCOMPARE(int(jfif[5]), 1); // version 1.02
        QCOMPARE(int(jfif[6]), 2);
        QCOMPARE(int(jfif[7]), 1); // dots per inch
        QCOMPARE(u16(jfif, 8), 100);
        QCOMPARE(u16(jfif, 10), 100);

        QVERIFY(!segment(segments, 0xE2, QByteArray("ICC_PROFILE\0", 12)).isEmpty());
        // Skips the 12 bytes of identifier and the two that number and count the chunks. The
        // offsets below are then those of the profile's own header.
        const QByteArray icc = segment(segments, 0xE2).mid(14);
        QCOMPARE(icc.mid(12, 4), QByteArray("mntr"));
        QCOMPARE(icc.mid(16, 4), QByteArray("RGB "));
        QCOMPARE(icc.mid(36, 4), QByteArray("acsp"));

        const QByteArray adobe = segment(segments, 0xEE, "Adobe");
        QVERIFY(!adobe.isEmpty());
        QCOMPARE(int(adobe[11]), 1); // colour transform: YCbCr

        const QByteArray editor = segment(segments, 0xED, QByteArray("Photoshop 3.0\0", 14));
        QVERIFY(editor.contains(QByteArray("8BIM\x04\x0C", 6))); // the thumbnail resource
        QVERIFY(editor.contains("\xFF\xD8")); // holding a JPEG of its own

        int tables = 0;
        for (const Segment &s : segments)
            if (s.marker == 0xDB)
                for (qsizetype at = 0; at < s.payload.size();
                     at += 1 + 64 * ((s.payload[at] >> 4) + 1))
                    ++tables;
        QCOMPARE(tables, 2);
        QVERIFY(segment(segments, 0xC1).isEmpty()); // nothing but baseline
        QVERIFY(segment(segments, 0xC2).isEmpty());
        // The frame header holds the sample precision, the height before the width, the number of
        // components, then three bytes for each component.
        const QByteArray frame = segment(segments, 0xC0);
        QCOMPARE(int(frame[0]), 8);
        QCOMPARE(u16(frame, 1), 200);
        QCOMPARE(u16(frame, 3), 217);
        QCOMPARE(int(frame[5]), 3);
        const int quantTables[] = {0, 1, 1};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(int(frame[6 + 3 * c]), c + 1); // Y, Cb, Cr
            QCOMPARE(int(uchar(frame[7 + 3 * c])), 0x11); // 1 x 1
            QCOMPARE(int(frame[8 + 3 * c]), quantTables[c]);
        }
        // The restart interval. With 1 x 1 sampling a block is 8 pixels wide, and 217 pixels need
        // 28 blocks, so there is one restart interval to each row of blocks.
        QCOMPARE(u16(segment(segments, 0xDD), 0), 28);
    }

    // The same library's own command-line decoder, at its defaults, gives the same pixels.
    void decodesAsLibjpegsOwnDecoder()
    {
        const QByteArray stream = builtInPicture();
        const QImage image = decodeJpeg(stream);
        QCOMPARE(image.size(), QSize(217, 200));
        QProcess djpeg;
        djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-ppm")});
        // Where the program is not installed the test fails; it is not skipped.
        QVERIFY2(djpeg.waitForStarted(), "djpeg (libjpeg-turbo-progs) is needed");
        djpeg.write(stream);
        // Ends the program's input, so that it cannot sit waiting for more bytes.
        djpeg.closeWriteChannel();
        QVERIFY(djpeg.waitForFinished());
        QImage reference;
        QVERIFY(reference.loadFromData(djpeg.readAllStandardOutput(), "PPM"));
        // Images of different formats compare as unequal even with the same colours, so both are
        // brought to one format first.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                 reference.convertToFormat(QImage::Format_RGB32));
    }

    void pinkGroundBlueLinesAndNearWhiteFill()
    {
        const QImage image = decodeJpeg(builtInPicture());
        const QColor ground = image.pixelColor(2, 2);
        QVERIFY(qAbs(ground.red() - 145) <= 6 && qAbs(ground.green() - 56) <= 6
                && qAbs(ground.blue() - 100) <= 6);
        // Each condition adds 0 or 1. The limits below are lower bounds out of 217 x 200 = 43400
        // pixels.
        int ink = 0, light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ink += c.blue() > 150 && c.red() < 110;
                light += c.red() > 230 && c.green() > 230 && c.blue() > 230;
            }
        QVERIFY2(ink > 2000, "blue lines");
        QVERIFY2(light > 10000, "near-white fill");
    }

    void quantizesToAPalette()
    {
        JpegDecodeOptions options;
        options.quantize = true;
        const QImage image = decodeJpeg(builtInPicture(), options);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.size(), QSize(217, 200));
        QVERIFY(image.colorCount() > 16 && image.colorCount() <= 236);
        const QColor ground = image.pixelColor(2, 2);
        // Twice the tolerance of the full-colour test, since a palette entry has to stand for
        // several nearby colours.
        QVERIFY(qAbs(ground.red() - 145) <= 12 && qAbs(ground.blue() - 100) <= 12);
    }

    void brokenStreamsRaise_data()
    {
        QTest::addColumn<QByteArray>("stream");
        const QByteArray good = builtInPicture();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("GIF89a, not at all a JPEG stream");
        QTest::newRow("header only") << good.left(600);
        QTest::newRow("cut in the scan") << good.left(good.size() / 2);
        QByteArray damaged = good;
        // Exclusive-or with a value other than zero changes each of the 400 bytes for certain. The
        // copy detaches on writing, so the good stream stays whole for the rows that follow.
        for (qsizetype at = good.size() / 2; at < good.size() / 2 + 400; ++at)
            damaged[at] = char(0x5A ^ damaged[at]);
        QTest::newRow("damaged scan data") << damaged;
        QByteArray badFrame = good;
        // Replaces the marker wherever the pair occurs, not just in the picture's own frame
        // header.
        badFrame.replace(QByteArray("\xFF\xC0", 2),
                         QByteArray("\xFF\xCF", 2)); // lossless arithmetic
        QTest::newRow("unsupported coding") << badFrame;
        // A frame header that claims 65000 x 65000 pixels: refused before any memory is taken.
        QByteArray huge = good;
        // The last frame header is the picture's own; the thumbnail in the metadata has one too.
        const qsizetype frame = huge.lastIndexOf(QByteArray("\xFF\xC0", 2));
        // Height and width lie 5 and 7 bytes from the marker, after its two bytes, the length's
        // two and the precision. FD E8 is 65000.
        for (const qsizetype at : {frame + 5, frame + 7}) {
            huge[at] = char(0xFD);
            huge[at + 1] = char(0xE8);
        }
        QTest::newRow("claims a huge image") << huge;
    }
    void brokenStreamsRaise()
    {
        QFETCH(QByteArray, stream);
        // By itself libjpeg only warns about corrupt scan data and carries on, so the damaged row
        // also requires that such a warning ends in a JpegError.
        QVERIFY_THROWS_EXCEPTION(JpegError, decodeJpeg(stream));
    }

    void stretchDropsAndNeverRepeats_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("width") << 217 << 189;
        QTest::newRow("height") << 200 << 152;
        QTest::newRow("width at 120 dpi") << 217 << 232;
    }
    void stretchDropsAndNeverRepeats()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        int previous = -1;
        for (int d = 0; d < to; ++d) {
            const int s = nearestSource(d, from, to);
            QVERIFY(s >= 0 && s < from);
            // From 217 to 189 the source advances by about 1.15 for each step, so it must move on
            // every time. From 217 to 232 it advances by about 0.94, so a line may repeat but none
            // may be left out.
            if (to <= from)
                QVERIFY2(s > previous, "a shrink never repeats a source line");
            else
                QVERIFY(s >= previous && s - previous <= 1);
            previous = s;
        }
    }

    void stretchTakesTheSourcePixelUnderEachCentre_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("rows");
        // Worked out by hand: destination pixel d has its centre at (d + 0.5) * from / to.
        QTest::newRow("5x4 to 3x2")
            << QSize(5, 4) << QSize(3, 2) << QList<int>{0, 2, 4} << QList<int>{1, 3};
        // The centres fall at 0.75, 2.25, 3.75 and 5.25, rounded down to 0, 2, 3 and 5. Equal
        // heights leave the rows as they are.
        QTest::newRow("6x7 to 4x7") << QSize(6, 7) << QSize(4, 7) << QList<int>{0, 2, 3, 5}
                                    << QList<int>{0, 1, 2, 3, 4, 5, 6};
        // Enlarging repeats pixels: the centres 0.3, 0.9, 1.5, 2.1 and 2.7 give columns 0, 0, 1, 2
        // and 2.
        QTest::newRow("3x2 to 5x4")
            << QSize(3, 2) << QSize(5, 4) << QList<int>{0, 0, 1, 2, 2} << QList<int>{0, 0, 1, 1};
        QTest::newRow("1x1 to 3x2")
            << QSize(1, 1) << QSize(3, 2) << QList<int>{0, 0, 0} << QList<int>{0, 0};
    }
    void stretchTakesTheSourcePixelUnderEachCentre()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, rows);
        const QImage source = numberedPixels(from);
        const QImage stretched = stretchNearest(source, to);
        QCOMPARE(stretched.size(), to);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x)
                QCOMPARE(stretched.pixel(x, y), source.pixel(columns.at(x), rows.at(y)));
    }

    void stretchTakesWholePixels()
    {
        // Each pixel's colour says where it came from, so a blend would show as a colour not there.
        const QImage source = numberedPixels(QSize(217, 200));
        const QImage stretched = stretchNearest(source, QSize(189, 152));
        QCOMPARE(stretched.size(), QSize(189, 152));
        for (int y = 0; y < 152; ++y) {
            for (int x = 0; x < 189; ++x) {
                const QRgb colour = stretched.pixel(x, y);
                // Red and green are read back as the source column and row, and blue must agree
                // with them: column 10, row 20 has (70 + 260) % 256 = 74.
                QCOMPARE(colour, source.pixel(qRed(colour), qGreen(colour)));
                // One source column for each destination column, one row for each row.
                QCOMPARE(qRed(colour), qRed(stretched.pixel(x, 0)));
                QCOMPARE(qGreen(colour), qGreen(stretched.pixel(0, y)));
            }
        }
    }

    void stretchThatCannotBeAllocatedThrows()
    {
        // Far more than an image may hold, which the toolkit refuses before it allocates.
        QImage source(217, 200, QImage::Format_RGB888);
        source.fill(Qt::red);
        // QImage reports a failed allocation as a null image and does not throw, so the exception
        // has to come from stretchNearest.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, stretchNearest(source, QSize(100000000, 2)));
    }

private:
    // Each pixel's colour names its column and row.
    static QImage numberedPixels(const QSize &size)
    {
        // Columns and rows must stay below 256 to fit a colour channel; the largest size used here
        // is 217 x 200.
        QImage image(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
        return image;
    }
};

// QImage and QProcess need no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
