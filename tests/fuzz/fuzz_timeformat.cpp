// SPDX-License-Identifier: MIT
// From a locale's time pattern and designators, or a locale name, to the rendered title: whatever
// the input, the title is the fifteen spaces and a time, and nothing crashes.
#include "clock/TimeFormatSettings.h"
#include "clock/TitleClock.h"
#include "platform/LocaleNames.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void renderAll(const titleclock::TimeFormatSettings &settings)
{
    for (const QTime &time :
         {QTime(0, 0, 0), QTime(9, 5, 3, 999), QTime(12, 30, 0), QTime(23, 59, 59)}) {
        const QString title = titleclock::titleText(settings, time);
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
    renderAll(titleclock::TimeFormatSettings::from(platform::localeNamed(parts.value(0))));
    return 0;
}
