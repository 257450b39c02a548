// SPDX-License-Identifier: MIT
#include "DateTimePickerAccessible.h"

#include "DateTimePicker.h"
#include "DateTimeValue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace calendar {

namespace {

// A key that steps the date or types into a part.
bool changesTheDate(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        break;
    }
    const QString text = key->text();
    return text.size() == 1 && text.front().isDigit()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

// Watches the field for a key or a turn of the wheel that changes its date, and keeps the field
// away from readers until the change is done: the toolkit tells every step of it (the text taken
// out and put in, the caret, the part unselected and selected again), which a reader would say
// one by one before the date. Then the new date alone is told.
class DateTimePickerAccessible::ChangeWatch : public QObject
{
public:
    explicit ChangeWatch(DateTimePicker *field)
        : QObject(field)
        , m_field(field)
    {
        field->installEventFilter(this);
    }

    bool isChanging() const { return m_changing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool changes
            = (event->type() == QEvent::KeyPress && changesTheDate(static_cast<QKeyEvent *>(event)))
            || event->type() == QEvent::Wheel;
        if (watched == m_field && changes && !m_changing && QAccessible::isActive()) {
            m_changing = true;
            m_before = m_field->date();
            // Once the event has been handled, with all the toolkit tells of it.
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        m_changing = false;
        if (m_field->date() == m_before)
            return;
        QAccessibleValueChangeEvent event(m_field, dayNumber(m_field->date()));
        QAccessible::updateAccessibility(&event);
    }

    DateTimePicker *m_field;
    bool m_changing = false;
    QDate m_before;
};

DateTimePickerAccessible::DateTimePickerAccessible(DateTimePicker *field)
    : QAccessibleWidget(field, QAccessible::SpinBox)
    , m_changeWatch(new ChangeWatch(field))
{
    // Made only once a reader asks, so a run without one pays nothing for this.
    m_dateChanged
        = QObject::connect(field, &QDateTimeEdit::dateChanged, field, [field](QDate date) {
              if (!QAccessible::isActive())
                  return;
              QAccessibleValueChangeEvent event(field, dayNumber(date));
              QAccessible::updateAccessibility(&event);
          });
}

DateTimePickerAccessible::~DateTimePickerAccessible()
{
    QObject::disconnect(m_dateChanged);
    delete m_changeWatch;
}

bool DateTimePickerAccessible::isValid() const
{
    // The toolkit drops what it would tell of an object that is not valid (ToolkitParts.h).
    return QAccessibleWidget::isValid() && !(m_changeWatch && m_changeWatch->isChanging());
}

int DateTimePickerAccessible::dayNumber(QDate date)
{
    // An invalid time adds no fraction, so the result is a plain day count: 1900-01-01 gives 2.
    return int(std::trunc(datetimevalue::fromDateTime(date, QTime())));
}

DateTimePicker *DateTimePickerAccessible::field() const
{
    return static_cast<DateTimePicker *>(widget());
}

QLineEdit *DateTimePickerAccessible::lineEdit() const
{
    // The spin box's own text box, its one direct child of that kind.
    return field()->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

void *DateTimePickerAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each interface is a separate base at its own address, so the cast must come before the
    // conversion to void*.
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface *>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString DateTimePickerAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

QVariant DateTimePickerAccessible::currentValue() const
{
    return dayNumber(field()->date());
}

void DateTimePickerAccessible::setCurrentValue(const QVariant &value)
{
    bool ok = false;
    // Text that is no number fails here, and NaN or infinity is refused below, since neither
    // converts to a whole day. The fraction is dropped before the range is applied: with a maximum
    // of day 10, 12.5 sets day 10.
    const double day = value.toDouble(&ok);
    if (ok && std::isfinite(day))
        field()->setDate(
            std::clamp(datetimevalue::dateOf(day), field()->minimumDate(), field()->maximumDate()));
}

QVariant DateTimePickerAccessible::maximumValue() const
{
    return dayNumber(field()->maximumDate());
}

QVariant DateTimePickerAccessible::minimumValue() const
{
    return dayNumber(field()->minimumDate());
}

QVariant DateTimePickerAccessible::minimumStepSize() const
{
    return 1;
}

void DateTimePickerAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QLineEdit *box = lineEdit();
    // A line edit has at most one selection, so only index 0 can match; otherwise both offsets
    // stay 0. The end is exclusive: three characters selected from 3 give 3 and 6.
    if (selectionIndex != 0 || !box || !box->hasSelectedText())
        return;
    *startOffset = box->selectionStart();
    *endOffset = *startOffset + int(box->selectedText().size());
}

int DateTimePickerAccessible::selectionCount() const
{
    const QLineEdit *box = lineEdit();
    return box && box->hasSelectedText() ? 1 : 0;
}

void DateTimePickerAccessible::addSelection(int startOffset, int endOffset)
{
    // Replaces the present selection, as the line edit cannot hold a second.
    setSelection(0, startOffset, endOffset);
}

void DateTimePickerAccessible::removeSelection(int selectionIndex)
{
    if (QLineEdit *box = lineEdit(); box && selectionIndex == 0)
        box->deselect();
}

void DateTimePickerAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The line edit wants a length, not an end: 3 to 6 becomes start 3, length 3.
    if (QLineEdit *box = lineEdit(); box && selectionIndex == 0)
        box->setSelection(startOffset, endOffset - startOffset);
}

int DateTimePickerAccessible::cursorPosition() const
{
    const QLineEdit *box = lineEdit();
    return box ? box->cursorPosition() : 0;
}

void DateTimePickerAccessible::setCursorPosition(int position)
{
    if (QLineEdit *box = lineEdit())
        box->setCursorPosition(position);
}

QString DateTimePickerAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = field()->text();
    // A start equal to the length is allowed and gives empty text. An end past the text is cut by
    // mid(): 4 to 20 of "May 2024" gives "2024".
    if (startOffset < 0 || endOffset < startOffset || startOffset > shown.size())
        return {};
    return shown.mid(startOffset, endOffset - startOffset);
}

int DateTimePickerAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect DateTimePickerAccessible::characterRect(int) const
{
    // The text box tells no place of a character, only of its cursor.
    return {};
}

int DateTimePickerAccessible::offsetAtPoint(const QPoint &point) const
{
    QLineEdit *box = lineEdit();
    // Readers pass screen coordinates, the line edit expects its own.
    return box ? box->cursorPositionAt(box->mapFromGlobal(point)) : -1;
}

void DateTimePickerAccessible::scrollToSubstring(int, int)
{
    // The date is always shown whole.
}

QString DateTimePickerAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // Reports the whole text as one run without attributes, whatever offset is asked for.
    return {};
}

} // namespace calendar
