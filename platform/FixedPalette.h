// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace platform {

// Keeps the palettes of some widgets as they are when they are kept. A colour scheme tool may
// set its palette on every widget of the program (qt6ct does on a change of scheme); whatever is
// set on these from outside is undone once that is over, each widget getting back the palette it
// had, with the same roles of its own and the rest following the application's palette.
class FixedPalette : public QObject
{
    Q_OBJECT

public:
    explicit FixedPalette(QObject *parent = nullptr);

    // Keeps the palettes the widgets have now, in place of any kept before. Parents come before
    // their children, so that what a child inherits is back when the child is. The palettes of
    // those in alsoRestored are put back with the rest but not watched: a widget whose palette
    // another sets again in answer to it being put back would otherwise be put back without end.
    void keep(const QList<QWidget *> &widgets, const QList<QWidget *> &alsoRestored = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();

    struct Kept
    {
        QPointer<QWidget> widget;
        QPalette palette;
    };
    QList<Kept> m_kept;
    bool m_restoring = false;
    bool m_restorePending = false;
};

} // namespace platform
