// SPDX-License-Identifier: MIT
#include "ImageControl.h"

#include "JpegDecoder.h"
#include "Stretch.h"
#include "ToolTipController.h"
#include "platform/ExceptionHandling.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <system_error>

namespace picture {

namespace {

// The display's colour depth as found when the program starts; true colour where there is no
// screen to ask.
int startDepth()
{
    static const int depth = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->depth() : 24;
    }();
    return depth;
}

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    startDepth(); // read now, while it is the depth the program started on
}

ImageControl::~ImageControl()
{
    if (m_decoding.valid())
        m_decoding.wait();
}

void ImageControl::setJpeg(const QByteArray &stream)
{
    // A decoding still under way for an earlier stream is waited for when its result is replaced.
    m_decoding = {};
    m_decoded = QImage();
    m_stretched = QImage();
    if (!stream.isEmpty()) {
        JpegDecodeOptions options;
        options.quantize = startDepth() <= 8;
        const auto decode = [stream, options] {
            return decodeJpeg(stream, options);
        };
        // Decoded while the rest of the window is made and shown; where no thread can be started,
        // at the first paint.
        try {
            m_decoding = std::async(std::launch::async, decode);
        } catch (const std::system_error &) {
            m_decoding = std::async(std::launch::deferred, decode);
        }
    }
    update();
}

void ImageControl::setHint(const QString &text)
{
    delete m_hint;
    m_hint = new ToolTipController(this, text);
}

bool ImageControl::event(QEvent *event)
{
    // The first paint decodes the picture, which may fail.
    return platform::guardHandler([this, event] { return QWidget::event(event); });
}

void ImageControl::takeDecoded()
{
    // Taken once: the result is released even when it is an error, so a stream that failed
    // leaves the frame empty rather than raising again at every paint, which would bring the
    // error box back as soon as it was dismissed.
    if (m_decoding.valid())
        m_decoded = m_decoding.get();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    takeDecoded();
    if (m_decoded.isNull())
        return;
    QPainter painter(this);
    if (!m_stretch) {
        painter.drawImage(0, 0, m_decoded);
    } else if (startDepth() < 8) {
        // Too few colours for the palette: halftoning, which averages neighbouring pixels.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_decoded);
    } else {
        // In the screen's own format, so that drawing is a plain copy; a conversion while drawing
        // would start threads of the toolkit's pool that then linger. Kept until the size
        // changes, so that a repaint only copies.
        if (m_stretched.size() != size())
            m_stretched = stretchNearest(m_decoded, size()).convertToFormat(QImage::Format_RGB32);
        painter.drawImage(0, 0, m_stretched);
    }
}

} // namespace picture
