// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace picture {

class ToolTipController;

// Shows a JPEG picture stretched to fill the control. The stream is decoded at the first paint and
// the decoded image is kept for every later one; a stream that cannot be decoded raises once and
// leaves the control empty. Takes no focus and has no click action.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    explicit ImageControl(QWidget *parent = nullptr);

    void setJpeg(const QByteArray &stream);
    void setStretch(bool stretch) { m_stretch = stretch; }
    // Shows the text as this control's tooltip, even when its window shows none.
    void setHint(const QString &text);
    const ToolTipController *hint() const { return m_hint; }

    // Empty until the first paint.
    const QImage &decodedImage() const { return m_decoded; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QByteArray m_stream;
    QImage m_decoded;
    bool m_decodeTried = false;
    bool m_stretch = false;
    ToolTipController *m_hint = nullptr;
};

} // namespace picture
