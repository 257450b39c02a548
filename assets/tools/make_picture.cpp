// SPDX-License-Identifier: MIT
// The picture: a blue line drawing, filled near-white, of a figure with wild flowing hair, from the
// head to the upper body, on a dark pink ground; stored as a baseline JFIF stream of exactly the
// size the program expects, with an sRGB profile, an Adobe marker and image-editor metadata.
#include <QtGui>

#include <cstdio>
#include <jpeglib.h>

namespace {

constexpr int pictureWidth = 217;
constexpr int pictureHeight = 200;
// makePicture() accepts no other length; the XMP padding is what makes up the difference.
constexpr qsizetype streamSize = 30061;
// Counted in coded blocks of 8 x 8 pixels, as compress() turns chroma subsampling off. A row 217
// pixels wide takes 28 of them, so each restart interval covers one row of blocks.
constexpr unsigned restartInterval = 28;
const QColor ground(145, 56, 100);
const QColor ink(36, 52, 196);
const QColor fill(246, 246, 250);

// Paints from back to front: each filled shape hides what lies under it, so the hair comes before
// the body, and the face after both. The format is three bytes a pixel, as compress() expects.
QImage drawFigure()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB888);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(fill);

    // Hair behind the figure: a mass of strands flowing out and down from the crown.
    QRandomGenerator random(1999);
    // The fixed seed repeats the same numbers on every run. Each call to bounded() uses up part of
    // that sequence, so adding or removing one changes all strands drawn after it.
    QPainterPath mass;
    mass.moveTo(108, 18);
    mass.cubicTo(40, 10, 10, 80, 22, 150);
    mass.cubicTo(30, 185, 60, 170, 70, 140);
    mass.lineTo(150, 140);
    mass.cubicTo(160, 175, 195, 185, 200, 140);
    mass.cubicTo(210, 80, 175, 10, 108, 18);
    p.drawPath(mass);

    // Shoulders and upper body.
    QPainterPath body;
    body.moveTo(92, 118);
    body.cubicTo(90, 135, 60, 140, 40, 160);
    body.cubicTo(25, 175, 20, 190, 18, 200);
    body.lineTo(200, 200);
    body.cubicTo(196, 185, 190, 172, 176, 160);
    body.cubicTo(156, 140, 128, 135, 126, 118);
    // Joins the two sides of the neck, from (126, 118) back to (92, 118).
    body.closeSubpath();
    p.drawPath(body);

    // Face and neck.
    p.drawEllipse(QRectF(82, 42, 54, 72));
    p.drawLine(QPointF(97, 110), QPointF(95, 126));
    p.drawLine(QPointF(121, 110), QPointF(123, 126));
    // From here on only outlines are drawn. With the brush still set, drawPath would fill each
    // open strand as if it were closed and cover the face.
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 20 to 160
    // degrees gives the upper curve of a brow, while 200 to 340 degrees further down gives the
    // lower curve of the mouth.
    p.drawArc(QRectF(90, 64, 14, 8), 20 * 16, 140 * 16);
    p.drawArc(QRectF(114, 64, 14, 8), 20 * 16, 140 * 16);
    p.drawEllipse(QRectF(94, 70, 7, 5));
    p.drawEllipse(QRectF(117, 70, 7, 5));
    p.drawPolyline(QPolygonF({QPointF(109, 74), QPointF(105, 90), QPointF(111, 91)}));
    p.drawArc(QRectF(100, 94, 18, 8), 200 * 16, 140 * 16);
    p.drawArc(QRectF(70, 150, 78, 40), 200 * 16, 140 * 16);

    // Wild strands: over the forehead, and flying out on both sides.
    for (int i = 0; i < 46; ++i) {
        // Runs from 0 to 1, which spreads the starting points from x = 84 to x = 134.
        const double t = i / 45.0;
        const double startX = 84 + t * 50;
        QPainterPath strand;
        strand.moveTo(startX, 40 + random.bounded(8.0));
        // Strands sweep away from the middle of the head: number 22 starts at about 108.4 and goes
        // left, number 23 at about 109.6 and goes right.
        const double side = startX < 109 ? -1.0 : 1.0;
        const double reach = 40 + random.bounded(60.0);
        strand.cubicTo(startX + side * reach * 0.3, 20 + random.bounded(30.0),
                       startX + side * reach, 60 + random.bounded(60.0),
                       startX + side * (reach + random.bounded(30.0)), 110 + random.bounded(80.0));
        // Widths vary from 0.8 up to 2 pixels. The fringe below keeps the width of the last
        // strand.
        pen.setWidthF(0.8 + random.bounded(1.2));
        p.setPen(pen);
        p.drawPath(strand);
    }
    for (int i = 0; i < 12; ++i) {
        QPainterPath fringe;
        const double x = 86 + i * 4.2;
        fringe.moveTo(x, 44);
        fringe.quadTo(x + 6, 52, x + 2 + random.bounded(10.0), 58 + random.bounded(6.0));
        p.drawPath(fringe);
    }
    p.end();
    return image;
}

// The high byte goes first, as both the colour profile and the editor's resources require; the
// other writers build on this one.
void putU16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

void putU32(QByteArray &out, quint32 v)
{
    putU16(out, quint16(v >> 16));
    putU16(out, quint16(v & 0xFFFF));
}

// Signed fixed point with 16 fraction bits: 1.0 becomes 0x00010000 and 0.9642 becomes 0x0000F6D6.
// Going through qint32 keeps the bit pattern of a negative number.
void putS15(QByteArray &out, double v)
{
    putU32(out, quint32(qint32(qRound(v * 65536.0))));
}

void putXYZ(QByteArray &out, double x, double y, double z)
{
    out.append("XYZ ", 4);
    putU32(out, 0);
    putS15(out, x);
    putS15(out, y);
    putS15(out, z);
}

// A small ICC version 2 display profile for sRGB: D50 white, the sRGB primaries adapted to D50 and
// a gamma of 2.2 for each channel.
QByteArray srgbProfile()
{
    struct Tag
    {
        const char *signature;
        QByteArray data;
    };
    QByteArray description;
    const QByteArray name = "sRGB";
    description.append("desc", 4);
    putU32(description, 0);
    // The count includes the terminating zero, so "sRGB" is stored as 5.
    putU32(description, quint32(name.size() + 1));
    description.append(name);
    description.append('\0');
    putU32(description, 0); // no Unicode description
    putU32(description, 0);
    putU16(description, 0); // no ScriptCode description
    description.append(char(0));
    // This field has a fixed length and is present even when its count is zero.
    description.append(QByteArray(67, '\0'));
    QByteArray copyright("text", 4);
    putU32(copyright, 0);
    copyright.append("No copyright, use freely");
    copyright.append('\0');
    QByteArray white, red, green, blue, curve;
    putXYZ(white, 0.9642, 1.0, 0.8249);
    putXYZ(red, 0.4361, 0.2225, 0.0139);
    putXYZ(green, 0.3851, 0.7169, 0.0971);
    putXYZ(blue, 0.1431, 0.0606, 0.7141);
    curve.append("curv", 4);
    putU32(curve, 0);
    // A count of one means that a single gamma value follows instead of a table of samples.
    putU32(curve, 1);
    putU16(curve, 0x0233); // 2.2 as u8Fixed8
    curve.append(QByteArray(2, '\0'));
    const QList<Tag> tags
        = {{"desc", description}, {"cprt", copyright}, {"wtpt", white}, {"rXYZ", red},
           {"gXYZ", green},       {"bXYZ", blue},      {"rTRC", curve}};

    QByteArray table;
    QByteArray data;
    // The header, the tag count and 12 bytes for each table entry come before the data. The two
    // added entries are gTRC and bTRC, so with 7 tags the data starts at 128 + 4 + 9 * 12 = 240.
    const quint32 dataStart = 128 + 4 + quint32(tags.size() + 2) * 12;
    quint32 curveOffset = 0;
    for (const Tag &tag : tags) {
        const quint32 offset = dataStart + quint32(data.size());
        table.append(tag.signature, 4);
        putU32(table, offset);
        // The length is recorded without the padding that follows. As dataStart is a multiple of
        // four, padding the data to four bytes keeps each offset aligned too.
        putU32(table, quint32(tag.data.size()));
        if (qstrcmp(tag.signature, "rTRC") == 0)
            curveOffset = offset;
        data.append(tag.data);
        while (data.size() % 4)
            data.append('\0');
    }
    // Green and blue reuse the red curve: their entries carry its offset and add no data. This
    // relies on rTRC being in the list above.
    for (const char *shared : {"gTRC", "bTRC"}) {
        table.append(shared, 4);
        putU32(table, curveOffset);
        putU32(table, quint32(curve.size()));
    }

    QByteArray profile;
    const quint32 size = dataStart + quint32(data.size());
    putU32(profile, size);
    putU32(profile, 0);
    putU32(profile, 0x02100000);
    profile.append("mntrRGB XYZ ", 12);
    for (quint16 part : {2026, 1, 1, 0, 0, 0})
        putU16(profile, part);
    profile.append("acsp", 4);
    profile.append(QByteArray(24, '\0')); // platform, flags, manufacturer, model, attributes
    putU32(profile, 0); // attributes, second half
    putU32(profile, 0); // perceptual intent
    putS15(profile, 0.9642);
    putS15(profile, 1.0);
    putS15(profile, 0.8249);
    // Fills the header up to the 128 bytes that dataStart counts on.
    profile.append(QByteArray(128 - profile.size(), '\0'));
    putU32(profile, quint32(tags.size() + 2));
    profile.append(table);
    profile.append(data);
    return profile;
}

// Encodes an RGB888 image in memory. The main picture sets baselineMarkers; the thumbnail leaves
// the library's defaults in place. The standard error handler ends the process on a fatal error,
// so there is no failure result to test.
QByteArray compress(const QImage &image, int quality, bool baselineMarkers,
                    const QList<QPair<int, QByteArray>> &markers)
{
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer makes the library allocate one with malloc and enlarge it as needed.
    // Destroying the compressor does not release it, hence the std::free below.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the other parameters, so each setting of
    // our own has to come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    if (baselineMarkers) {
        info.restart_interval = restartInterval;
        info.write_JFIF_header = TRUE;
        info.JFIF_major_version = 1;
        info.JFIF_minor_version = 2;
        // Unit 1 is dots per inch; the density matches the resolution that editorMetadata()
        // records.
        info.density_unit = 1;
        info.X_density = 100;
        info.Y_density = 100;
        info.write_Adobe_marker = TRUE;
    }
    jpeg_start_compress(&info, TRUE);
    // Extra markers are allowed only between starting the compression and writing the first row.
    for (const auto &[code, payload] : markers)
        jpeg_write_marker(&info, code, reinterpret_cast<const JOCTET *>(payload.constData()),
                          unsigned(payload.size()));
    while (info.next_scanline < info.image_height) {
        // Rows are fetched one at a time because QImage pads each to a multiple of four bytes: 217
        // pixels take 651 bytes but occupy 652. The cast is needed only because the library's row
        // type is not const.
        JSAMPROW row = const_cast<uchar *>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only once the compression has finished. The bytes are copied here,
    // so the buffer can be released.
    QByteArray result(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

void putResource(QByteArray &out, quint16 id, const QByteArray &data)
{
    out.append("8BIM", 4);
    putU16(out, id);
    putU16(out, 0); // empty name, padded to an even length
    putU32(out, quint32(data.size()));
    out.append(data);
    // The padding byte is not part of the recorded size: 5 bytes of data are stored as size 5 but
    // take up 6.
    if (data.size() % 2)
        out.append('\0');
}

// The image editor's resources: resolution, a small JPEG thumbnail, and an XMP packet whose
// trailing padding (which XMP provides for in-place edits) brings the stream to its size.
QByteArray editorMetadata(const QImage &image, qsizetype xmpPadding)
{
    QByteArray resolution;
    for (int axis = 0; axis < 2; ++axis) {
        // The resolution is fixed point with 16 fraction bits, hence the shift.
        putU32(resolution, 100u << 16);
        putU16(resolution, 1);
        putU16(resolution, 1);
    }
    // Ignoring the aspect ratio gives exactly 54 x 50. Smooth scaling may change the pixel format,
    // so it is converted back to the one compress() reads.
    const QImage small = image.scaled(54, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    const QByteArray thumbnailStream = compress(small, 60, false, {});
    QByteArray thumbnail;
    // The length of an uncompressed row, rounded up to four bytes: 54 pixels of 24 bits are 162
    // bytes, which become 164. Times 50 rows, that gives the 8200 written below as the
    // uncompressed size.
    const quint32 widthBytes = quint32((small.width() * 24 + 31) / 32 * 4);
    putU32(thumbnail, 1);
    putU32(thumbnail, quint32(small.width()));
    putU32(thumbnail, quint32(small.height()));
    putU32(thumbnail, widthBytes);
    putU32(thumbnail, widthBytes * quint32(small.height()));
    putU32(thumbnail, quint32(thumbnailStream.size()));
    putU16(thumbnail, 24);
    putU16(thumbnail, 1);
    thumbnail.append(thumbnailStream);

    QByteArray xmp = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                     "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>";
    xmp.append(QByteArray(xmpPadding, ' '));
    xmp.append("<?xpacket end=\"w\"?>");

    // The length of 14 takes in the literal's terminating zero, which belongs to the signature;
    // the 12 for the profile's signature in encode() does the same.
    QByteArray segment("Photoshop 3.0", 14);
    putResource(segment, 0x03ED, resolution);
    putResource(segment, 0x040C, thumbnail);
    putResource(segment, 0x0424, xmp);
    return segment;
}

QByteArray encode(const QImage &image, int quality, qsizetype xmpPadding)
{
    QByteArray icc("ICC_PROFILE", 12);
    // The profile fits into one marker, so this is chunk 1 of 1.
    icc.append(char(1));
    icc.append(char(1));
    icc.append(srgbProfile());
    return compress(image, quality, true,
                    {{JPEG_APP0 + 2, icc}, {JPEG_APP0 + 13, editorMetadata(image, xmpPadding)}});
}

} // namespace

bool makePicture(const QString &path)
{
    const QImage image = drawFigure();
    // The best quality that leaves room for the metadata, then padding to the exact size; the
    // resource's even-length rule may need a second step.
    int quality = 95;
    // Each try encodes the whole picture without padding. The search ends at quality 30 even if
    // the stream is still too long; the exact comparison below then decides.
    while (quality > 30 && encode(image, quality, 0).size() > streamSize)
        --quality;
    qsizetype padding = 0;
    QByteArray stream = encode(image, quality, padding);
    // Adds the remaining difference to the padding and encodes again: a stream 500 bytes short
    // gets 500 more spaces and fits after one pass. The limit of four passes guarantees an end.
    for (int step = 0; step < 4 && stream.size() != streamSize; ++step) {
        padding += streamSize - stream.size();
        stream = encode(image, quality, padding);
    }
    if (stream.size() != streamSize && stream.size() == streamSize - 1) {
        padding += 1;
        stream = encode(image, quality, padding);
    }
    // Checked before the file is opened, so a stream of the wrong length never replaces an
    // existing picture.
    if (stream.size() != streamSize) {
        std::fprintf(stderr, "picture: %lld bytes, not %lld\n", qlonglong(stream.size()),
                     qlonglong(streamSize));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("picture: quality %d, %lld bytes of padding\n", quality, qlonglong(padding));
    return true;
}
