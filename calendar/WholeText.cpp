// SPDX-License-Identifier: MIT
#include "WholeText.h"

#include "ToolkitParts.h"
#include "platform/Fonts.h"

#include <QEvent>
#include <QLineEdit>

namespace calendar {

WholeText::WholeText(QWidget *field, QLineEdit *edit)
    : QObject(field)
    , m_field(field)
    , m_edit(edit)
{
    edit->installEventFilter(this);
}

bool WholeText::eventFilter(QObject *watched, QEvent *event)
{
    // Fitted just before each paint: the field changes its text in many ways (a step, the
    // calendar, typing, another locale or font), most of them without a signal.
    if (watched == m_edit && event->type() == QEvent::Paint)
        fit();
    return false;
}

void WholeText::fit()
{
    // The line edit keeps its inset on either side of its text, and one pixel more at the end for
    // the text cursor; text wider than the rest scrolls.
    const int width = m_edit->contentsRect().marginsRemoved(m_edit->textMargins()).width()
        - 2 * toolkitparts::lineEditTextInset - 1;
    const QFont font = platform::narrowedToFit(m_field->font(), m_edit->text(), width);
    if (font != m_edit->font())
        m_edit->setFont(font);
}

} // namespace calendar
