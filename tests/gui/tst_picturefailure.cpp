// SPDX-License-Identifier: MIT
// A picture that cannot be decoded: its error box, and the window painted as usual once the box
// has been dismissed.
#include "picture/ImageControl.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegError.h"
#include "platform/ErrorText.h"
#include "platform/Form.h"
#include "startup/Application.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/XSession.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

const QColor navy(0, 0, 128);
const QRect frame(7, 27, 189, 152);

QByteArray builtInPicture()
{
    QFile file(QStringLiteral(PICTURE_PATH));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMessageBox *openBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

// A picture whose first paint fails, as a decoder that runs out of memory once would.
class FailingOnce : public picture::ImageControl
{
public:
    using picture::ImageControl::ImageControl;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_failed) {
            m_failed = true;
            throw picture::JpegError("Insufficient memory");
        }
        picture::ImageControl::paintEvent(event);
    }

private:
    bool m_failed = false;
};

// The navy window with the picture's frame in it.
class Window : public platform::Form
{
public:
    explicit Window(picture::ImageControl *image)
    {
        setDesignPosition(QPoint(425, 250));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, navy);
        setPalette(palette);
        setAutoFillBackground(true);
        resize(204, 188);
        image->setParent(this);
        image->setGeometry(frame);
        image->setStretch(true);
    }
};

} // namespace

class TestPictureFailure : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_boxes = 0;
        m_texts.clear();
        // The box runs an event loop of its own, so it is read and closed from inside that loop.
        connect(&m_closer, &QTimer::timeout, this, [this] {
            QMessageBox *box = openBox();
            if (!box || !box->isVisible())
                return;
            ++m_boxes;
            m_texts << box->text();
            box->buttons().first()->click();
        });
        m_closer.start(50);
    }
    void cleanup()
    {
        m_closer.stop();
        m_closer.disconnect();
    }

    void windowPaintsAgainOnceTheBoxIsDismissed()
    {
        auto *image = new FailingOnce;
        image->setJpeg(builtInPicture());
        Window window(image);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_boxes == 1, 10000);
        QCOMPARE(m_texts, QStringList{QStringLiteral("Insufficient memory.")});
        QTRY_VERIFY_WITH_TIMEOUT(openBox() == nullptr, 5000);
        // The picture's pink ground, without a resize or any other cause to paint.
        const QPoint corner = window.mapToGlobal(frame.topLeft() + QPoint(1, 1));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QColor c = grabScreen().pixelColor(corner);
                         return qAbs(c.red() - 145) < 10 && qAbs(c.green() - 56) < 10;
                     },
                     3000),
                 "the picture shows");
        QCOMPARE(m_boxes, 1);
    }

    void streamThatCannotBeDecodedShowsOneBoxThenAnEmptyFrame()
    {
        // Cut short in its scan data.
        const QByteArray cut = builtInPicture().left(5000);
        QString raised;
        try {
            picture::decodeJpeg(cut);
        } catch (const picture::JpegError &e) {
            raised = QString::fromUtf8(e.what());
        }
        QVERIFY(!raised.isEmpty());
        auto *image = new picture::ImageControl;
        image->setJpeg(cut);
        Window window(image);
        // Decoded ahead of the window, the error is still shown at the first paint, not before.
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes, 0);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_boxes == 1, 10000);
        QCOMPARE(m_texts, QStringList{platform::errorBoxText(raised)});
        QTRY_VERIFY_WITH_TIMEOUT(openBox() == nullptr, 5000);
        // Decoded once only: painting again, as after any expose, neither decodes again nor
        // brings the box back.
        // Each paint is done when repaint() returns; what it posted is dealt with after it.
        for (int i = 0; i < 3; ++i) {
            window.repaint();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_boxes, 1);
        QVERIFY(image->decodedImage().isNull());
        // The window manager takes the box's frame off the screen in its own time.
        const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY2(QTest::qWaitFor([&] { return allPixels(grabScreen().copy(client), frame, navy); },
                                 5000),
                 "an empty frame");
        QCOMPARE(m_boxes, 1);
    }

private:
    QTimer m_closer;
    int m_boxes = 0;
    QStringList m_texts;
};

int main(int argc, char **argv)
{
    XSession session(XSession::Options{96});
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The application object of the program, which shows what escapes a handler in its box.
    startup::Application app(argc, argv);
    TestPictureFailure test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picturefailure.moc"
