// SPDX-License-Identifier: MIT
#include "FixedPalette.h"

#include <QEvent>

namespace platform {

FixedPalette::FixedPalette(QObject *parent)
    : QObject(parent)
{ }

void FixedPalette::keep(const QList<QWidget *> &widgets, const QList<QWidget *> &alsoRestored)
{
    // Filters of the earlier set go first, so that a widget no longer kept cannot trigger
    // restore(). The pointer is null once its widget is destroyed.
    for (const Kept &kept : std::as_const(m_kept))
        if (kept.widget)
            kept.widget->removeEventFilter(this);
    m_kept.clear();
    for (QWidget *widget : widgets) {
        m_kept.append({widget, widget->palette()});
        widget->installEventFilter(this);
    }
    for (QWidget *widget : alsoRestored)
        m_kept.append({widget, widget->palette()});
}

bool FixedPalette::eventFilter(QObject *watched, QEvent *event)
{
    // A tool sets its palette on one widget after another; they are put back once, after the
    // last of them.
    if (event->type() == QEvent::PaletteChange && !m_restoring && !m_restorePending) {
        // Stays set until restore() runs, so a burst of palette changes queues one call.
        m_restorePending = true;
        QMetaObject::invokeMethod(this, &FixedPalette::restore, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FixedPalette::restore()
{
    m_restorePending = false;
    // setPalette() sends PaletteChange before it returns; with this flag set, eventFilter() does
    // not queue another restore() for the changes made here.
    m_restoring = true;
    for (const Kept &kept : std::as_const(m_kept))
        if (kept.widget && kept.widget->palette() != kept.palette)
            kept.widget->setPalette(kept.palette);
    m_restoring = false;
}

} // namespace platform
