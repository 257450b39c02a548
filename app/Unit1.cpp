// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Unit1Design.h"
#include "calendar/DateTimePicker.h"
#include "clock/FormatSettings.h"
#include "clock/LocalTime.h"
#include "picture/ImageControl.h"
#include "platform/Accessibility.h"
#include "platform/FixedPalette.h"
#include "platform/Fonts.h"
#include "platform/Icons.h"
#include "platform/Timer.h"
#include "platform/Translation.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QResource>

#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace {

QByteArray builtInPicture()
{
    // Stored uncompressed, so the bytes are read where they lie in the program, not copied.
    const QResource resource(design::image1::picture.toString());
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        throw std::runtime_error("The built-in picture is missing");
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   qsizetype(resource.size()));
}

calendar::CalendarColors calendarColors(const QPalette &palette)
{
    // The colour scheme's roles, as they are when the field is created, and the window's own
    // colours for the rest.
    return {
        palette.color(QPalette::Base), // background
        palette.color(QPalette::Text), // text
        palette.color(QPalette::Highlight), // titleBackground
        design::datetimepicker1::calendarTitleText,
        design::datetimepicker1::calendarMonthBackground,
        palette.color(QPalette::Disabled, QPalette::WindowText), // trailingText
    };
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : platform::Form(parent)
{
    using namespace design;
    setObjectName(form1::name.toString());
    setDesignPosition(form1::outerTopLeft);
    setDesignClientSize(form1::clientSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, form1::background);
    setPalette(palette);
    setAutoFillBackground(true);
    // The navy is the window's own: a colour scheme set on every widget leaves it as it is.
    (new platform::FixedPalette(this))->keep({this});
    const QString family = platform::windowFontFamily();
    setFont(platform::fontOfHeight(family, form1::fontHeight));
    setWindowIcon(platform::iconFromPixels({form1::iconLarge, form1::iconSmall}));
    connect(this, &platform::Form::activated, this, &TForm1::FormActivate);

    Image1 = new picture::ImageControl(this);
    // A screen reader calls it an image, described by its tooltip.
    platform::setAccessibleRole(Image1, QAccessible::Graphic);
    Image1->setGeometry(image1::bounds);
    Image1->setJpeg(builtInPicture());
    Image1->setStretch(image1::stretch);
    Image1->setHint(image1::hint.toString());
    Image1->setAccessibleName(platform::translated("Form1", image1::accessibleName));
    Image1->setAccessibleDescription(image1::hint.toString());

    // Made under the window, the field takes the window font from the start; only its text box
    // lays out its first, empty text in the application font, so the desktop's font is loaded
    // once. The application font is left alone, so that the tooltip and the message boxes follow
    // the desktop's changes of it.
    DateTimePicker1 = new calendar::DateTimePicker(this);
    DateTimePicker1->move(datetimepicker1::topLeft);
    DateTimePicker1->resize(datetimepicker1::width, DateTimePicker1->height());
    DateTimePicker1->setValue(datetimepicker1::value);
    DateTimePicker1->setFont(platform::fontOfHeight(family, datetimepicker1::fontHeight));
    DateTimePicker1->setMaximum(datetimepicker1::maximum);
    DateTimePicker1->setMinimum(datetimepicker1::minimum);
    DateTimePicker1->setCalendarColors(calendarColors(QGuiApplication::palette()));
    DateTimePicker1->setAccessibleName(
        platform::translated("Form1", datetimepicker1::accessibleName));
    DateTimePicker1->setAccessibleDescription(
        platform::translated("Form1", datetimepicker1::accessibleDescription));

    Timer1 = new platform::Timer(this);
    Timer1->setInterval(timer1::interval);
    connect(Timer1, &platform::Timer::fired, this, &TForm1::Timer1Timer);

    scaleToDisplay();
    // The toolkit gives a window with an empty title the application's name: the time is in the
    // title before the window is first made, so that the title bar never shows that name.
    refreshTitle();
}

void TForm1::FormActivate(QObject *)
{
    refreshTitle();
}

void TForm1::Timer1Timer(QObject *)
{
    refreshTitle();
}

void TForm1::regionalSettingsChanged()
{
    refreshTitle();
}

void TForm1::refreshTitle()
{
    m_titleClock.tick(*this, titleclock::formatSettings(), QDateTime::currentMSecsSinceEpoch(),
                      titleclock::localTime);
}
