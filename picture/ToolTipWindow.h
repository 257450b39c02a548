// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace picture {

// A small box with a text that looks like the toolkit's own tooltips: the style's tooltip panel, in
// the tooltip text and background colours.
class ToolTipWindow : public QLabel
{
    Q_OBJECT

public:
    explicit ToolTipWindow(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace picture
