// SPDX-License-Identifier: MIT
// The running program at 96 pixels per inch, as a person sees it, and its figures at other
// densities and on a small screen.
#include "tests/support/OwnDisplay.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace testsupport;

namespace {

const QColor navy(0, 0, 128);

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_program = new Program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(m_program->start());
        QTRY_VERIFY_WITH_TIMEOUT(m_program->title().trimmed().size() > 0, 5000);
    }
    void cleanupTestCase() { delete m_program; }

    // Placed exactly, at any density and on a screen too small for it, where it keeps its place
    // and size, partly off the screen; everything but the place scales with the height of "0" in
    // the window font, 13 pixels at 96 pixels per inch and 16 at 120. The picture and the date
    // field are looked at where the window is wholly on the screen.
    void scaledAndPlacedAsDesigned_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QRect>("field");
        QTest::newRow("96 dpi") << 96 << QSize(1280, 1024) << QSize(204, 188)
                                << QRect(7, 27, 189, 152) << QRect(3, 6, 198, 21);
        // The field's height follows its font of 9 points, 15 pixels high: eight borders and the
        // font's line of 18 pixels.
        QTest::newRow("120 dpi") << 120 << QSize(1280, 1024) << QSize(251, 231)
                                 << QRect(9, 33, 232, 187) << QRect(4, 7, 243, 26);
        QTest::newRow("small screen")
            << 96 << QSize(560, 360) << QSize(204, 188) << QRect() << QRect();
    }
    void scaledAndPlacedAsDesigned()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        QFETCH(QRect, picture);
        QFETCH(QRect, field);
        const QJsonObject figures = measuredOnOwnDisplay(dpi, screen);
        QVERIFY2(!figures.isEmpty(), "the program was not measured on a display of its own");
        QCOMPARE(rectFromJson(figures[u"window"]), QRect(QPoint(425, 250), client));
        QCOMPARE(figures[u"onScreen"].toBool(), !picture.isNull());
        if (picture.isNull())
            return;
        QVERIFY2(figures[u"painted"].toBool(), "the picture did not show");
        const QImage shot = QImage::fromData(
            QByteArray::fromBase64(figures[u"shot"].toString().toLatin1()), "PNG");
        QCOMPARE(shot.size(), client);
        // The picture from its top row down, the date field above it.
        const int top = picture.top();
        QCOMPARE(boundsOfNot(shot, QRect(0, top, client.width(), client.height() - top), navy),
                 picture);
        QCOMPARE(boundsOfNot(shot, QRect(0, 0, client.width(), top), navy), field);
    }

    // The toolkit's own density and scale variables change nothing: the display's density is the
    // only one the design scales by.
    void toolkitScaleVariablesIgnored_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("QT_FONT_DPI") << "QT_FONT_DPI"
                                     << "192";
        QTest::newRow("QT_SCALE_FACTOR") << "QT_SCALE_FACTOR"
                                         << "2";
        QTest::newRow("QT_SCREEN_SCALE_FACTORS") << "QT_SCREEN_SCALE_FACTORS"
                                                 << "2";
    }
    void toolkitScaleVariablesIgnored()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        environment.insert(variable, value);
        Program program({}, environment);
        QVERIFY(program.start());
        QCOMPARE(program.clientGeometry().size(), QSize(204, 188));
    }

    // What the program says of itself, in --help, the manual page and the README: the same
    // options, the files it follows and the density rule.
    void helpManualPageAndReadmeAgree()
    {
        QProcess help;
        help.start(Program::path(), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        const QString helpText = QString::fromUtf8(help.readAllStandardOutput());
        const auto readSource = [](const char *path) {
            QFile file(QStringLiteral(SOURCE_DIR "/") + QLatin1String(path));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString manual = readSource("packaging/Project1.1.in");
        const QString readme = readSource("README.md");
        QVERIFY(!manual.isEmpty() && !readme.isEmpty());
        const auto options = [](const QString &text, const QString &pattern) {
            QSet<QString> found;
            const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
            for (const QRegularExpressionMatch &match : expression.globalMatch(text))
                found.insert(match.captured(1).remove(u'\\'));
            return found;
        };
        const QSet<QString> inHelp = options(helpText, QStringLiteral("^  (-[-a-z]+)"));
        const QSet<QString> inManual
            = options(manual, QStringLiteral("^\\.BI? (\\\\-(?:\\\\-)?[a-z]+)"));
        QVERIFY2(inHelp.contains(QStringLiteral("-name")), qPrintable(helpText));
        QCOMPARE(inHelp, inManual);
        for (const QString &option : inHelp)
            QVERIFY2(readme.contains(u'`' + option), qPrintable(option));
        for (const char *text : {"$XDG_CONFIG_HOME/locale.conf", "/etc/locale.conf", "Xft.dpi",
                                 "Xft/DPI", "QT_FONT_DPI"}) {
            QVERIFY2(helpText.contains(QLatin1String(text)), text);
            QVERIFY2(manual.contains(QLatin1String(text)), text);
            QVERIFY2(readme.contains(QLatin1String(text)), text);
        }
        QVERIFY(!helpText.contains(QStringLiteral("follows changes to ~/.config")));
    }

    // A locale.conf far longer than any real one, written while the program runs, is read whole
    // up to 1 MiB; a line that bound cuts is not taken as a value.
    void longLocaleConfFiles_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("title"); // the time, as a pattern
        const qsizetype mebibyte = 1024 * 1024;
        // The last line's LC_TIME, 24 hours with colons, over the first line's Finnish.
        QTest::newRow("65,546 bytes") << qsizetype(65546) << "^ {15}\\d?\\d:\\d\\d:\\d\\d$";
        QTest::newRow("1 MiB") << mebibyte << "^ {15}\\d?\\d:\\d\\d:\\d\\d$";
        // The last line cut by the bound: Finnish, with full stops.
        QTest::newRow("a byte past 1 MiB") << mebibyte + 1 << "^ {15}\\d?\\d\\.\\d\\d\\.\\d\\d$";
    }
    void longLocaleConfFiles()
    {
        QFETCH(qsizetype, size);
        QFETCH(QString, title);
        QTemporaryDir configHome;
        QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        Program program({}, environment);
        QVERIFY(program.start());
        QTRY_VERIFY_WITH_TIMEOUT(program.title().endsWith(QStringLiteral("M")), 5000);
        const QByteArray last("LC_TIME=en_GB.UTF-8\n");
        QByteArray contents("LANG=fi_FI.UTF-8\n");
        while (contents.size() + 80 + 2 < size - last.size())
            contents += "# " + QByteArray(77, 'x') + '\n';
        contents += '#' + QByteArray(size - last.size() - contents.size() - 2, 'y') + '\n' + last;
        QCOMPARE(contents.size(), size);
        // Written beside it and renamed over it, as an editor saves.
        QFile file(configHome.filePath(QStringLiteral("locale.conf.new")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), size);
        file.close();
        QVERIFY(QFile::rename(file.fileName(), configHome.filePath(QStringLiteral("locale.conf"))));
        const QRegularExpression time(title);
        QTRY_VERIFY2_WITH_TIMEOUT(time.match(program.title()).hasMatch(),
                                  qPrintable(program.title()), 5000);
    }

    void pictureFillsItsFrameWithNavyAround()
    {
        const QRect client = m_program->clientGeometry();
        QImage shot;
        // The picture is decoded at its first paint; wait until it shows.
        QVERIFY(QTest::qWaitFor([&] {
            shot = grabScreen().copy(client);
            return shot.pixelColor(100, 100) != navy;
        }));
        const QRect below(0, 27, 204, 188 - 27);
        QCOMPARE(boundsOfNot(shot, below, navy), QRect(7, 27, 189, 152));
        QVERIFY2(allPixels(shot, QRect(0, 27, 7, 161), navy), "7-pixel strip on the left");
        QVERIFY2(allPixels(shot, QRect(196, 27, 8, 161), navy), "8-pixel strip on the right");
        QVERIFY2(allPixels(shot, QRect(0, 179, 204, 9), navy), "9-pixel strip below");
        // The date field across the top, 21 pixels high from row 6.
        QCOMPARE(boundsOfNot(shot, QRect(0, 0, 204, 27), navy), QRect(3, 6, 198, 21));
        // The pink ground of the picture is at its corner, unblurred.
        const QColor corner = shot.pixelColor(8, 28);
        QVERIFY(qAbs(corner.red() - 145) < 10 && qAbs(corner.green() - 56) < 10);
    }

    void titleIsFifteenSpacesAndTheTime()
    {
        static const QRegularExpression time(
            QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [AP]M$"));
        QVERIFY2(time.match(m_program->title()).hasMatch(), qPrintable(m_program->title()));
        // And it ticks.
        const QString first = m_program->title();
        QTRY_VERIFY_WITH_TIMEOUT(m_program->title() != first, 2500);
    }

    void taskBarEntryAndIcon()
    {
        // The instance is the form's name, the class the application's, which the desktop
        // entry's StartupWMClass names for docks; and the window names no entry, whose icon KWin
        // would draw in the title bar.
        QCOMPARE(m_program->property(QStringLiteral("WM_CLASS")),
                 QStringLiteral("\"Form1\", \"Project1\""));
        QCOMPARE(m_program->property(QStringLiteral("_KDE_NET_WM_DESKTOP_FILE")), QString());
        QCOMPARE(m_program->property(QStringLiteral("_GTK_APPLICATION_ID")), QString());
        QCOMPARE(m_program->property(QStringLiteral("_NET_WM_ICON_NAME")),
                 QStringLiteral("\"Project1\""));
        QCOMPARE(m_program->property(QStringLiteral("WM_ICON_NAME")),
                 QStringLiteral("\"Project1\""));
        const QString icon = run({QStringLiteral("xprop"), QStringLiteral("-id"),
                                  m_program->window(), QStringLiteral("_NET_WM_ICON")});
        QVERIFY(icon.contains(QStringLiteral("Icon (32 x 32)")));
        QVERIFY(icon.contains(QStringLiteral("Icon (16 x 16)")));
    }

    // A resource name the user gives is the instance, as the toolkit makes it; only the
    // program's own name gives way to the form's.
    void resourceNameGivenStays_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("resourceName"); // RESOURCE_NAME, unset when empty
        QTest::newRow("-name") << QStringList{QStringLiteral("-name"), QStringLiteral("clock")}
                               << QString();
        QTest::newRow("RESOURCE_NAME") << QStringList() << QStringLiteral("clock");
    }
    void resourceNameGivenStays()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, resourceName);
        QProcessEnvironment environment = environmentWithLang(QStringLiteral("en_US.UTF-8"));
        if (!resourceName.isEmpty())
            environment.insert(QStringLiteral("RESOURCE_NAME"), resourceName);
        Program named(arguments, environment);
        QVERIFY(named.start());
        QTRY_VERIFY_WITH_TIMEOUT(named.title().trimmed().size() > 0, 5000);
        QCOMPARE(named.property(QStringLiteral("WM_CLASS")),
                 QStringLiteral("\"clock\", \"Project1\""));
    }

    void windowIconIsRoundWithATransparentMask()
    {
        // Each image as xprop prints it: its width and height, then one ARGB value a pixel.
        const QString out
            = run({QStringLiteral("xprop"), QStringLiteral("-notype"), QStringLiteral("-id"),
                   m_program->window(), QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
        const QString values = out.section(u'=', 1);
        QList<quint32> data;
        for (const QString &value : values.split(u',', Qt::SkipEmptyParts))
            data << value.trimmed().toUInt();
        QSet<int> sizes;
        for (qsizetype at = 0; at + 2 <= data.size();) {
            const int width = int(data[at]), height = int(data[at + 1]);
            QVERIFY(width > 0 && width == height && at + 2 + width * height <= data.size());
            sizes << width;
            const double centre = width / 2.0;
            int opaqueFace = 0, transparentOutside = 0, outside = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const quint32 pixel = data[at + 2 + y * width + x];
                    const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                    if (distance > centre + 0.5) {
                        // Beyond the face's outline, the four corners.
                        ++outside;
                        transparentOutside += (pixel >> 24) == 0;
                    } else if (distance < centre - 2.5) {
                        opaqueFace += (pixel >> 24) == 255;
                    }
                }
            QVERIFY2(outside > 0 && transparentOutside == outside,
                     qPrintable(QStringLiteral("%1 x %1: %2 of %3 pixels outside the face are "
                                               "transparent")
                                    .arg(width)
                                    .arg(transparentOutside)
                                    .arg(outside)));
            QVERIFY2(opaqueFace > 0, "the face itself is opaque");
            // A yellow face.
            const quint32 middle = data[at + 2 + (height / 2) * width + width / 4];
            QCOMPARE(middle, 0xFFFFFF00u);
            // Pixel for pixel the drawn icon of that size.
            const QImage drawn = QImage(QStringLiteral(ICON_SOURCE_DIR "/smiley%1.xpm").arg(width))
                                     .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), QSize(width, height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    QCOMPARE(data[at + 2 + y * width + x], quint32(drawn.pixel(x, y)));
            at += 2 + width * height;
        }
        QCOMPARE(sizes, (QSet<int>{32, 16}));
    }

    void smileyInTheTitleBar()
    {
        // openbox draws the window icon at the left of the title bar: yellow with black.
        const QRect client = m_program->clientGeometry();
        const QMargins frame = m_program->frameExtents();
        const QImage bar
            = grabScreen().copy(client.left(), client.top() - frame.top(), 40, frame.top());
        int yellow = 0, black = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x) {
                const QColor c = bar.pixelColor(x, y);
                yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
                black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
            }
        QVERIFY2(yellow > 40, "a yellow face");
        QVERIFY2(black > 10, "black outline, eyes and mouth");
    }

    void draggingTheFrameLeavesSizeAndPlace_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("right edge") << "right" << QPoint(60, 0);
        QTest::newRow("bottom edge") << "bottom" << QPoint(0, 60);
        QTest::newRow("bottom-right grip") << "grip" << QPoint(80, 60);
        QTest::newRow("left edge") << "left" << QPoint(-60, 0);
    }
    void draggingTheFrameLeavesSizeAndPlace()
    {
        QFETCH(QString, where);
        QFETCH(QPoint, by);
        const QRect client = m_program->clientGeometry();
        const QMargins frame = m_program->frameExtents();
        // openbox's 1-pixel border at the sides, its handle below with the grips at its ends.
        QPoint from;
        if (where == u"right")
            from = QPoint(client.right() + frame.right(), client.center().y());
        else if (where == u"bottom")
            from = QPoint(client.center().x(), client.bottom() + frame.bottom());
        else if (where == u"grip")
            from = QPoint(client.right() + frame.right() - 2, client.bottom() + frame.bottom());
        else
            from = QPoint(client.left() - frame.left(), client.center().y());
        // As a person drags: press, several motion steps, release; each step once the pointer
        // is there.
        const auto moveTo = [&](const QPoint &to) {
            m_program->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(to.x()), QString::number(to.y())});
        };
        moveTo(from);
        m_program->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 6; ++step)
            moveTo(from + by * step / 6);
        // openbox is resizing the window.
        const bool resizing = QTest::qWaitFor(
            [&] { return m_program->clientGeometry().size() != QSize(204, 188); }, 2000);
        // A person may rest in the middle of a drag; the drag stays the window manager's until
        // the button is let go.
        if (resizing) {
            QVERIFY(m_program->titleTicked(1, sizeKeepingMs));
            QVERIFY(m_program->clientGeometry().size() != QSize(204, 188));
        }
        m_program->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(m_program->clientGeometry().size() == QSize(204, 188)
                                     && m_program->outerTopLeft() == QPoint(425, 250),
                                 5000);
        // And it stays so, once the program's size-keeping has had its chance.
        QVERIFY(m_program->titleTicked(1, sizeKeepingMs));
        QCOMPARE(m_program->clientGeometry().size(), QSize(204, 188));
        QCOMPARE(m_program->outerTopLeft(), QPoint(425, 250));
        QVERIFY2(resizing, "the drag resized nothing");
    }

    void resizedByAnotherClientThenUndone()
    {
        m_program->xdotool({QStringLiteral("windowsize"), m_program->window(),
                            QStringLiteral("400"), QStringLiteral("300")});
        // The new size shows for the program's quiet time before it is undone.
        QVERIFY2(QTest::qWaitFor(
                     [&] { return m_program->clientGeometry().size() == QSize(400, 300); }, 2000),
                 "the resize never showed");
        QTRY_VERIFY_WITH_TIMEOUT(m_program->clientGeometry().size() == QSize(204, 188), 5000);
        QCOMPARE(m_program->outerTopLeft(), QPoint(425, 250));
    }

    void maximisedAndRestoredAfterADrag()
    {
        // The place outlives edge drags and a maximise. Maximised, the window fills the work
        // area, and still does a second, two title ticks, later, when the program's
        // size-keeping has long had its chance to undo it.
        m_program->setMaximized(true);
        const auto filling = [&] {
            return m_program->isMaximized() && m_program->fillsTheWorkArea();
        };
        QTRY_VERIFY_WITH_TIMEOUT(filling(), 5000);
        QVERIFY(m_program->titleTicked(2));
        QVERIFY(filling());
        m_program->setMaximized(false);
        QTRY_VERIFY_WITH_TIMEOUT(!m_program->isMaximized()
                                     && m_program->clientGeometry().size() == QSize(204, 188)
                                     && m_program->outerTopLeft() == QPoint(425, 250),
                                 5000);
    }

    void focusIsInTheDateField()
    {
        // The key goes to the focused control and changes one part of the date.
        const QRect client = m_program->clientGeometry();
        const QRect field(client.left() + 3, client.top() + 6, 198, 21);
        const QImage before = grabScreen().copy(field);
        m_program->xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_program->window()});
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Up")});
        QTRY_VERIFY_WITH_TIMEOUT(grabScreen().copy(field) != before, 5000);
        m_program->xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        QTRY_VERIFY_WITH_TIMEOUT(grabScreen().copy(field) == before, 5000);
    }

private:
    Program *m_program = nullptr;
};

// The running program's figures on this display, for a row of scaledAndPlacedAsDesigned(): its
// outer top-left corner with its client size, and where the window is wholly on the screen, what
// its client area shows.
QJsonObject figuresOfTheProgram()
{
    Program program;
    if (!program.start())
        return {};
    const QRect client = program.clientGeometry();
    QJsonObject figures{
        {QStringLiteral("window"), toJson(QRect(program.outerTopLeft(), client.size()))}};
    const bool onScreen = QGuiApplication::primaryScreen()->geometry().contains(client);
    figures[QStringLiteral("onScreen")] = onScreen;
    if (!onScreen)
        return figures;
    // The picture is decoded at its first paint; wait until it shows.
    QImage shot;
    figures[QStringLiteral("painted")] = QTest::qWaitFor([&] {
        shot = grabScreen().copy(client);
        return shot.pixelColor(client.width() / 2, client.height() / 2) != navy;
    });
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    shot.save(&png, "PNG");
    figures[QStringLiteral("shot")] = QString::fromLatin1(png.data().toBase64());
    return figures;
}

XSESSION_TEST_MAIN_MEASURING(TestProgram, figuresOfTheProgram, 96)
#include "tst_program.moc"
