// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

namespace calendar {

// Keeps a field's text whole in its edit area. A long date in a field of the design's width can
// be wider than the edit area, most of all where the design's fonts grow through whole points
// faster than the field; the edit then draws it with the field's face narrowed just enough,
// instead of cutting its end off. Texts that fit are drawn in the field's font as it is.
class WholeText : public QObject
{
    Q_OBJECT

public:
    WholeText(QWidget *field, QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget *m_field;
    QLineEdit *m_edit;
};

} // namespace calendar
