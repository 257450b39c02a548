// SPDX-License-Identifier: MIT
#include "ImageControl.h"

#include "JpegDecoder.h"
#include "Stretch.h"
#include "ToolTipController.h"
#include "platform/ExceptionHandling.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace picture {

namespace {

// The display's colour depth as found when the program starts.
int startDepth()
{
    static const int depth = QGuiApplication::primaryScreen()->depth();
    return depth;
}

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    startDepth(); // read now, while it is the depth the program started on
}

void ImageControl::setJpeg(const QByteArray &stream)
{
    m_stream = stream;
    m_decoded = QImage();
    m_decodeTried = false;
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

void ImageControl::paintEvent(QPaintEvent *)
{
    // Decoded once: a stream that failed leaves the frame empty rather than raising again at every
    // paint, which would bring the error box back as soon as it was dismissed.
    if (!m_decodeTried && !m_stream.isEmpty()) {
        m_decodeTried = true;
        JpegDecodeOptions options;
        options.quantize = startDepth() <= 8;
        m_decoded = decodeJpeg(m_stream, options);
    }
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
        // would start threads of the toolkit's pool that then linger.
        painter.drawImage(0, 0,
                          stretchNearest(m_decoded, size()).convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace picture
