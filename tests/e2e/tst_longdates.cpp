// SPDX-License-Identifier: MIT
// Long dates in the date field of the running program: the whole text shows, at every density,
// left of the arrow button.
#include "platform/Fonts.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QTest>

using namespace testsupport;

namespace {

const QColor navy(0, 0, 128);

bool isInk(QRgb pixel, QRgb base)
{
    return (pixel | 0xFF000000) != (base | 0xFF000000);
}

// Which columns of the area hold anything but the background.
QList<bool> inkColumns(const QImage &image, const QRect &area, QRgb base)
{
    QList<bool> ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom() && !any; ++y)
            any = isInk(image.pixel(x, y), base);
        ink << any;
    }
    return ink;
}

// The runs of inked columns that blank gaps of at least the given width part: the words of a
// text, as first and last column.
QList<QPair<int, int>> words(const QList<bool> &ink, int gap)
{
    QList<QPair<int, int>> result;
    int blank = gap;
    for (int x = 0; x < ink.size(); ++x) {
        if (!ink[x]) {
            ++blank;
            continue;
        }
        if (blank >= gap || result.isEmpty())
            result.append({x, x});
        else
            result.last().second = x;
        blank = 0;
    }
    return result;
}

int inkWidth(const QList<QPair<int, int>> &runs)
{
    return runs.isEmpty() ? 0 : runs.last().second - runs.first().first + 1;
}

// How wide the text's ink is, drawn in the program's window font family at the field's pixel
// size, as it is, without narrowing.
int naturalInkWidth(const QString &text, int pixelSize)
{
    const QFont font = platform::fontOfHeight(platform::windowFontFamily(), -pixelSize);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 2 + metrics.ascent(), text);
    painter.end();
    return inkWidth(words(inkColumns(image, image.rect(), qRgb(255, 255, 255)), 1));
}

struct FieldText
{
    QRect field; // in the client area, as drawn
    int editLeft = -1, editRight = -1; // the white edit area, left of the arrow button
    QList<QPair<int, int>> words; // in client columns
};

// Reads the date field from a picture of the client area. Its right end stands out of the
// picture below it, so the rows it spans are found there; the edit area is the run of the field's
// background colour along a row just inside its frame.
FieldText readField(const QImage &client, const QRect &place, int wordGap)
{
    FieldText result;
    const QRect rows = boundsOfNot(client, QRect(place.right() - 4, 0, 5, client.height()), navy);
    const int middle = rows.center().y();
    int left = 0;
    while (left < client.width() && client.pixelColor(left, middle) == navy)
        ++left;
    result.field = QRect(QPoint(left, rows.top()), rows.bottomRight());
    const int inside = result.field.top() + 3;
    const QRgb base = qRgb(255, 255, 255);
    int x = result.field.left();
    while (x < result.field.right() && isInk(client.pixel(x, inside), base))
        ++x;
    result.editLeft = x;
    while (x < result.field.right() && !isInk(client.pixel(x, inside), base))
        ++x;
    result.editRight = x - 1;
    const QRect text(QPoint(result.editLeft, inside + 1),
                     QPoint(result.editRight, result.field.bottom() - 4));
    for (const auto &[first, last] : words(inkColumns(client, text, base), wordGap))
        result.words.append({first + text.left(), last + text.left()});
    return result;
}

} // namespace

class TestLongDates : public QObject
{
    Q_OBJECT

private slots:
    void showWholeLeftOfTheArrow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixelSize"); // of the field's font, scaled through whole points
        QTest::addColumn<QRect>("fieldPlace"); // its height follows the font
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QDate>("date"); // written in the locale's long format

        // Keys that leave a part in the middle selected, so that both ends of the text are
        // drawn plainly.
        const QStringList toDay = {QStringLiteral("Tab")};
        QStringList toSeptember27 = {QStringLiteral("Tab"), QStringLiteral("Up"),
                                     QStringLiteral("Up"), QStringLiteral("Tab")};
        for (int i = 2; i < 27; ++i)
            toSeptember27 << QStringLiteral("Up");
        const QDate start(2000, 7, 2);
        const QDate september27(2000, 9, 27);
        const struct
        {
            int dpi, pixelSize;
            QRect fieldPlace;
        } densities[] = {{96, 11, QRect(3, 6, 198, 0)},
                         {120, 15, QRect(4, 7, 243, 0)},
                         {144, 18, QRect(5, 9, 304, 0)}};
        for (const auto &[dpi, pixelSize, place] : densities) {
            QTest::addRow("fi_FI %d dpi", dpi)
                << QStringLiteral("fi_FI.UTF-8") << dpi << pixelSize << place << toDay << start;
            QTest::addRow("en_US %d dpi", dpi) << QStringLiteral("en_US.UTF-8") << dpi << pixelSize
                                               << place << toSeptember27 << september27;
        }
    }
    void showWholeLeftOfTheArrow()
    {
        QFETCH(QString, lang);
        QFETCH(int, dpi);
        QFETCH(int, pixelSize);
        QFETCH(QRect, fieldPlace);
        QFETCH(QStringList, keys);
        QFETCH(QDate, date);
        // The text as the toolkit's locale data of this release writes it: "sunnuntaina 2.
        // heinäkuuta 2000" with Qt 6.4's, "sunnuntai 2. ..." with Qt 6.8's.
        const QLocale locale(lang.section(u'.', 0, 0));
        const QString text = locale.toString(date, locale.dateFormat(QLocale::LongFormat));

        XSession::setDpi(dpi);
        Program program({}, environmentWithLang(lang));
        QVERIFY(program.start());
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        program.xdotool(QStringList{QStringLiteral("key")} + keys);

        // Words are parted by a space; within a word the letters stand closer than this.
        const int wordGap = std::max(3, pixelSize / 4);
        const int natural = naturalInkWidth(text, pixelSize);
        const QString firstWord = text.section(u' ', 0, 0);
        const QString lastWord = text.section(u' ', -1);
        const int naturalFirst = naturalInkWidth(firstWord, pixelSize);
        const int naturalLast = naturalInkWidth(lastWord, pixelSize);
        FieldText shown;
        QString report;
        // Whole: the text is as wide as it is in the font, or narrowed evenly, and its first and
        // last words are whole, narrowed alike; clear of the edit area's ends.
        const bool whole = QTest::qWaitFor(
            [&] {
                shown = readField(grabScreen().copy(program.clientGeometry()), fieldPlace, wordGap);
                const int width = inkWidth(shown.words);
                const double narrowing = double(width) / natural;
                report = QStringLiteral("field %1,%2 %3x%4; edit area %5..%6; %7 words; text "
                                        "%8 px of %9, first word %10 of %11, last %12 of %13")
                             .arg(shown.field.x())
                             .arg(shown.field.y())
                             .arg(shown.field.width())
                             .arg(shown.field.height())
                             .arg(shown.editLeft)
                             .arg(shown.editRight)
                             .arg(shown.words.size())
                             .arg(width)
                             .arg(natural)
                             .arg(shown.words.isEmpty() ? 0 : inkWidth(shown.words.mid(0, 1)))
                             .arg(naturalFirst)
                             .arg(shown.words.isEmpty()
                                      ? 0
                                      : inkWidth(shown.words.mid(shown.words.size() - 1)))
                             .arg(naturalLast);
                if (shown.words.size() < 2 || width > natural + 2)
                    return false;
                const int first = inkWidth(shown.words.mid(0, 1));
                const int last = inkWidth(shown.words.mid(shown.words.size() - 1));
                return qAbs(first - naturalFirst * narrowing) <= 2
                    && qAbs(last - naturalLast * narrowing) <= 2
                    && shown.words.first().first > shown.editLeft
                    && shown.words.last().second < shown.editRight - 1;
            },
            3000);
        QVERIFY2(whole, qPrintable(report));
        // A text that fits is drawn as it is.
        if (natural + 8 <= shown.editRight - shown.editLeft + 1)
            QVERIFY2(qAbs(inkWidth(shown.words) - natural) <= 2, qPrintable(report));
        // Every scaling figure as it was. The frame's rounded corners may leave its first and
        // last rows all but empty.
        const int lineHeight
            = QFontMetrics(platform::fontOfHeight(platform::windowFontFamily(), -pixelSize))
                  .height();
        QCOMPARE(shown.field.left(), fieldPlace.left());
        QCOMPARE(shown.field.width(), fieldPlace.width());
        QVERIFY2(shown.field.top() - fieldPlace.top() <= 1 && shown.field.top() >= fieldPlace.top(),
                 qPrintable(report));
        QVERIFY2(qAbs(shown.field.height() - (8 + lineHeight)) <= 2, qPrintable(report));
    }
};

XSESSION_TEST_MAIN(TestLongDates, 96)
#include "tst_longdates.moc"
