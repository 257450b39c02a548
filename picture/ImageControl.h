// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <future>

namespace picture {

class ToolTipController;

// Shows a JPEG picture stretched to fill the control. The stream is decoded on a thread of its
// own from the moment it is set, and the first paint waits for that and keeps the decoded image
// for every later one; a stream that cannot be decoded raises once, at the first paint, and
// leaves the control empty. Takes no focus and has no click action.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    explicit ImageControl(QWidget *parent = nullptr);
    // Waits for a decoding still under way.
    ~ImageControl() override;

    void setJpeg(const QByteArray &stream);
    void setStretch(bool stretch) { m_stretch = stretch; }
    // Shows the text as this control's tooltip, even when its window shows none.
    void setHint(const QString &text);
    const ToolTipController *hint() const { return m_hint; }

    // Empty until the first paint.
    const QImage &decodedImage() const { return m_decoded; }
    // The decoded image stretched to the control's size, as last painted; empty until then.
    const QImage &stretchedImage() const { return m_stretched; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void takeDecoded();

    // Holds the decoded image, or what decoding raised, until the first paint takes it.
    std::future<QImage> m_decoding;
    QImage m_decoded;
    QImage m_stretched;
    bool m_stretch = false;
    ToolTipController *m_hint = nullptr;
};

} // namespace picture
