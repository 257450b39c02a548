// SPDX-License-Identifier: MIT
#pragma once

#include "ToolTipTiming.h"
#include "ToolTipWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QWidget;

namespace picture {

// Shows a control's tooltip by the rules of ToolTipTiming: it watches the pointer over the control
// and, program-wide, the keys, buttons, wheel and activation changes that dismiss it.
class ToolTipController : public QObject
{
    Q_OBJECT

public:
    ToolTipController(QWidget *control, const QString &text);

    // The tooltip window, made when first wanted: most runs never show it.
    const ToolTipWindow &window() const { return tipWindow(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dismiss();
    void onDeadline();
    void schedule();
    void show();
    ToolTipWindow &tipWindow() const;
    void hideWindow();

    QWidget *m_control;
    QString m_text;
    mutable std::unique_ptr<ToolTipWindow> m_window;
    ToolTipTiming m_timing;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_pointerOver = false;
};

} // namespace picture
