// SPDX-License-Identifier: MIT
// From a locale's time pattern and designators, or a locale name, to the rendered title: whatever
// the input, the title is the fifteen spaces and a time, and nothing crashes.
#include "clock/TimeFormatSettings.h"
#include "clock/TitleClock.h"
#include "regional/LocaleNames.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The title is written into a window, as the program writes it.
QWidget &window()
{
    static int argc = 1;
    static char name[] = "fuzz_timeformat";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(application);
    static QWidget *window = new QWidget;
    return *window;
}

void renderAll(const titleclock::TimeFormatSettings &settings)
{
    titleclock::TitleClock clock;
    for (const QTime &time :
         {QTime(0, 0, 0), QTime(9, 5, 3, 999), QTime(12, 30, 0), QTime(23, 59, 59)}) {
        clock.refresh(window(), settings, time);
        const QString title = window().windowTitle();
        check(title.startsWith(titleclock::titlePrefix));
        const qsizetype designator
            = std::max(settings.amDesignator.size(), settings.pmDesignator.size());
        check(title.size() <= titleclock::titlePrefix.size() + 1 + 8 + 1 + designator);
        check(title.contains(QString::number(time.second()).rightJustified(2, u'0')));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = input.split(QChar(u'\0'));
    renderAll(titleclock::TimeFormatSettings::fromPattern(parts.value(0), parts.value(1),
                                                          parts.value(2)));
    renderAll(titleclock::TimeFormatSettings::from(regional::localeNamed(parts.value(0))));
    return 0;
}
