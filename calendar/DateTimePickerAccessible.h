// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QLineEdit;

namespace calendar {

class DateTimePicker;

// The date field as a screen reader meets it: a spin button whose value is the date as a day
// number of the date-time value, within the field's range, and whose text is what it shows. Every
// change of the date is told as a change of value, so that a reader speaks each step, each typed
// part and each day picked in the calendar; a step or a typed digit tells that alone, so that it
// is heard as the new date and nothing before it. Its text cannot be edited as a whole, as the
// field's own cannot.
class DateTimePickerAccessible : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface
{
public:
    explicit DateTimePickerAccessible(DateTimePicker *field);
    ~DateTimePickerAccessible() override;

    // The day number of a date, the whole part of its date-time value.
    static int dayNumber(QDate date);

    bool isValid() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The text is the date as the field shows it, read from its text box, which the toolkit
    // keeps from readers.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    class ChangeWatch;

    DateTimePicker *field() const;
    QLineEdit *lineEdit() const;

    QMetaObject::Connection m_dateChanged;
    QPointer<ChangeWatch> m_changeWatch;
};

} // namespace calendar
