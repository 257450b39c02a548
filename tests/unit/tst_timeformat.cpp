// SPDX-License-Identifier: MIT
#include "clock/TimeFormatSettings.h"
#include "clock/TimeRendering.h"
#include "clock/TitleClock.h"
#include "regional/LocaleNames.h"

#include <QTest>
#include <QWidget>

using namespace titleclock;

namespace {

// Checks the way from a locale or a time pattern to the text in the window title. A pattern is
// first reduced to settings: hour style, marker position, designators, separator and a long format
// with colons and the word AMPM. renderTime then fills that format with a time and puts the
// separator in place of the colons, and TitleClock sets the result, after a prefix of spaces, as
// the title. This helper builds such settings directly from the three design choices and leaves
// the separator at its default, so the rendering can be tested apart from the reading of patterns.
TimeFormatSettings designChoices(bool leadingZero, bool twentyFourHour, bool markerBefore)
{
    TimeFormatSettings settings;
    settings.amDesignator = QStringLiteral("AM");
    settings.pmDesignator = QStringLiteral("PM");
    settings.leadingZeroHours = leadingZero;
    settings.twentyFourHour = twentyFourHour;
    settings.markerBeforeTime = markerBefore;
    settings.longTimeFormat = buildLongTimeFormat(leadingZero, twentyFourHour, markerBefore);
    return settings;
}

// The title a window gets from the clock.
QString titleText(const TimeFormatSettings &settings, const QTime &time)
{
    // The widget is never shown; it serves just to receive the title.
    QWidget window;
    // A new TitleClock is made for each call, so no state passes from one title to the next.
    TitleClock().refresh(window, settings, time);
    return window.windowTitle();
}

// The expected lists of exampleTable and locales are matched to these by index, so they need four
// entries in this order. The times cover midnight, which is 12 AM on a 12-hour clock, a morning
// hour of one digit, noon as 12 PM, and an evening hour that differs between the two clocks.
const QTime times[] = {QTime(0, 7, 9), QTime(9, 5, 3), QTime(12, 30, 0), QTime(21, 5, 3)};

} // namespace

class TestTimeFormat : public QObject
{
    Q_OBJECT

private slots:
    void longTimeFormats_data()
    {
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<bool>("twentyFourHour");
        QTest::addColumn<bool>("markerBefore");
        QTest::addColumn<QString>("format");
        QTest::newRow("24, h") << false << true << false << "h:mm:ss";
        // In 24-hour form the format has no AMPM at all, so asking for the marker in front must
        // change nothing.
        QTest::newRow("24, hh, marker position unused") << true << true << true << "hh:mm:ss";
        QTest::newRow("12, h, after") << false << false << false << "h:mm:ss AMPM";
        QTest::newRow("12, hh, after") << true << false << false << "hh:mm:ss AMPM";
        QTest::newRow("12, h, before") << false << false << true << "AMPM h:mm:ss";
        QTest::newRow("12, hh, before") << true << false << true << "AMPM hh:mm:ss";
    }
    void longTimeFormats()
    {
        QFETCH(bool, leadingZero);
        QFETCH(bool, twentyFourHour);
        QFETCH(bool, markerBefore);
        QFETCH(QString, format);
        QCOMPARE(buildLongTimeFormat(leadingZero, twentyFourHour, markerBefore), format);
    }

    void exampleTable_data()
    {
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<bool>("twentyFourHour");
        QTest::addColumn<bool>("markerBefore");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("24-hour, leading zero")
            << true << true << false << QStringList{"00:07:09", "09:05:03", "12:30:00", "21:05:03"};
        // Hour 0 is shown as 12 and hour 21 as 9. The leading zero setting affects the hour alone:
        // minutes and seconds keep two digits, as in "9:05:03 AM".
        QTest::newRow("12-hour, marker after")
            << false << false << false
            << QStringList{"12:07:09 AM", "9:05:03 AM", "12:30:00 PM", "9:05:03 PM"};
        QTest::newRow("12-hour, marker before")
            << false << false << true
            << QStringList{"AM 12:07:09", "AM 9:05:03", "PM 12:30:00", "PM 9:05:03"};
        QTest::newRow("12-hour, leading zero")
            << true << false << false
            << QStringList{"12:07:09 AM", "09:05:03 AM", "12:30:00 PM", "09:05:03 PM"};
    }
    void exampleTable()
    {
        QFETCH(bool, leadingZero);
        QFETCH(bool, twentyFourHour);
        QFETCH(bool, markerBefore);
        QFETCH(QStringList, expected);
        const TimeFormatSettings settings
            = designChoices(leadingZero, twentyFourHour, markerBefore);
        // QCOMPARE leaves the test function at the first mismatch, so a failure reports one time
        // and the later ones are not tried.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(renderTime(settings, times[i]), expected.at(i));
    }

    // The whole path from a locale name to the rendered time.
    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("en_US") << "en_US.UTF-8"
                               << QStringList{"12:07:09 AM", "9:05:03 AM", "12:30:00 PM",
                                              "9:05:03 PM"};
        QTest::newRow("en_GB") << "en_GB.UTF-8"
                               << QStringList{"00:07:09", "09:05:03", "12:30:00", "21:05:03"};
        QTest::newRow("de_DE") << "de_DE.UTF-8"
                               << QStringList{"00:07:09", "09:05:03", "12:30:00", "21:05:03"};
        // The hour has one digit here, so midnight is "0.07.09", and the point takes the place of
        // both colons.
        QTest::newRow("fi_FI, separator '.'")
            << "fi_FI.UTF-8" << QStringList{"0.07.09", "9.05.03", "12.30.00", "21.05.03"};
        QTest::newRow("da_DK") << "da_DK.UTF-8"
                               << QStringList{"00.07.09", "09.05.03", "12.30.00", "21.05.03"};
        QTest::newRow("ko_KR, marker first")
            << "ko_KR.UTF-8"
            << QStringList{"오전 12:07:09", "오전 9:05:03", "오후 12:30:00", "오후 9:05:03"};
        // The designators come from the locale, but the digits are expected as 0 to 9 for this
        // locale as well.
        QTest::newRow("ar_EG, marker after")
            << "ar_EG" << QStringList{"12:07:09 ص", "9:05:03 ص", "12:30:00 م", "9:05:03 م"};
        // "HH 'h' mm": the separator " h " is longer than one character.
        QTest::newRow("fr_CA, long separator")
            << "fr_CA" << QStringList{"00:07:09", "09:05:03", "12:30:00", "21:05:03"};
        QTest::newRow("C") << "C" << QStringList{"00:07:09", "09:05:03", "12:30:00", "21:05:03"};
        // A name that is not known ends in the same form as the fallback: 12-hour, no leading
        // zero, and "am" or "pm" in lower case after the time.
        QTest::newRow("unknown name")
            << "xx_YY.UTF-8"
            << QStringList{"12:07:09 am", "9:05:03 am", "12:30:00 pm", "9:05:03 pm"};
    }
    void locales()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        // This is the same entry point that unreadableMeansFallback calls with std::nullopt, so a
        // locale that cannot be had and one that can take the same way in.
        const TimeFormatSettings settings = TimeFormatSettings::from(regional::localeNamed(locale));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(renderTime(settings, times[i]), expected.at(i));
    }

    void unreadableMeansFallback()
    {
        const TimeFormatSettings settings = TimeFormatSettings::from(std::nullopt);
        QCOMPARE(settings, TimeFormatSettings::fallback());
        // Comparing with fallback() alone would hold whatever the fallback contained, so its
        // values are spelled out as well.
        QCOMPARE(settings.timeSeparator, QChar(u':'));
        QCOMPARE(settings.amDesignator, QStringLiteral("am"));
        QCOMPARE(settings.pmDesignator, QStringLiteral("pm"));
        QCOMPARE(settings.longTimeFormat, QStringLiteral("h:mm:ss AMPM"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("am");
        QTest::addColumn<QString>("pm");
        QTest::addColumn<QString>("at0907");
        QTest::addColumn<QString>("at2105");
        // The pattern decides the style, not which parts are shown: seconds are added even where
        // it has none.
        QTest::newRow("no seconds in the pattern") << "HH:mm"
                                                   << "AM"
                                                   << "PM"
                                                   << "09:07:00"
                                                   << "21:05:00";
        // Quoted text is skipped. The 'h' inside 'Uhr' must not count as an hour field, and
        // neither literal appears in the result.
        QTest::newRow("literal text") << "'um' H:mm 'Uhr'"
                                      << ""
                                      << ""
                                      << "9:07:00"
                                      << "21:05:00";
        QTest::newRow("separator '.'") << "h.mm ap"
                                       << "am"
                                       << "pm"
                                       << "9.07.00 am"
                                       << "9.05.00 pm";
        // A separator has to be exactly one character to be used. With two, as here, or with none,
        // as in the next row, a colon is used instead.
        QTest::newRow("separator of two characters") << "h::mm AP"
                                                     << "AM"
                                                     << "PM"
                                                     << "9:07:00 AM"
                                                     << "9:05:00 PM";
        QTest::newRow("no separator") << "HHmm"
                                      << "AM"
                                      << "PM"
                                      << "09:07:00"
                                      << "21:05:00";
        // Quotes do not rule out a separator. The one quoted character between hour and minutes is
        // taken, and it also goes before the seconds, which gives "9h07h00".
        QTest::newRow("quoted separator") << "H'h'mm"
                                          << ""
                                          << ""
                                          << "9h07h00"
                                          << "21h05h00";
        // The marker is skipped when the separator is looked for, so the colon is still found.
        // Because the marker comes after the hour, it is placed after the whole time.
        QTest::newRow("marker between hour and minutes") << "h AP:mm"
                                                         << "AM"
                                                         << "PM"
                                                         << "9:07:00 AM"
                                                         << "9:05:00 PM";
        QTest::newRow("marker first") << "AP h:mm"
                                      << "AM"
                                      << "PM"
                                      << "AM 9:07:00"
                                      << "PM 9:05:00";
        // The space between time and marker belongs to the format and not to the designator, so it
        // stays at the end when the designator is empty. With the marker first, it stays at the
        // front.
        QTest::newRow("empty designators, marker after") << "h:mm AP"
                                                         << ""
                                                         << ""
                                                         << "9:07:00 "
                                                         << "9:05:00 ";
        QTest::newRow("empty designators, marker first") << "AP h:mm"
                                                         << ""
                                                         << ""
                                                         << " 9:07:00"
                                                         << " 9:05:00";
        // A capital H means 24-hour even beside a marker, and the marker is then dropped although
        // designators are given.
        QTest::newRow("24-hour H with a marker") << "H:mm AP"
                                                 << "AM"
                                                 << "PM"
                                                 << "9:07:00"
                                                 << "21:05:00";
        // A small h means 12-hour only together with a marker. Without one, 21:05 has to stay 21,
        // or morning and evening would look the same.
        QTest::newRow("h without a marker") << "h:mm"
                                            << "AM"
                                            << "PM"
                                            << "9:07:00"
                                            << "21:05:00";
        // With no hour field there is nothing to tell the style from, so the 12-hour form with the
        // marker after is used. The designators that were passed in are kept, as the "a" and "p"
        // of the empty pattern show too.
        QTest::newRow("no hour at all") << "mm:ss"
                                        << "AM"
                                        << "PM"
                                        << "9:07:00 AM"
                                        << "9:05:00 PM";
        QTest::newRow("empty pattern") << ""
                                       << "a"
                                       << "p"
                                       << "9:07:00 a"
                                       << "9:05:00 p";
        // A quote that is never closed must not spoil what was read before it: hour style and
        // separator still hold.
        QTest::newRow("unterminated quote") << "H:mm '"
                                            << ""
                                            << ""
                                            << "9:07:00"
                                            << "21:05:00";
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QString, at0907);
        QFETCH(QString, at2105);
        const TimeFormatSettings settings = TimeFormatSettings::fromPattern(pattern, am, pm);
        QCOMPARE(renderTime(settings, QTime(9, 7, 0)), at0907);
        // The evening time is needed next to the morning one, since 9:07 has the same digits on
        // both clocks and cannot show which was chosen.
        QCOMPARE(renderTime(settings, QTime(21, 5, 0)), at2105);
    }

    void secondsAreTruncated()
    {
        const TimeFormatSettings settings = designChoices(true, true, false);
        QCOMPARE(renderTime(settings, QTime(9, 5, 3, 999)), QStringLiteral("09:05:03"));
        // Rounding to the nearest second would carry this time over into the next day.
        QCOMPARE(renderTime(settings, QTime(23, 59, 59, 999)), QStringLiteral("23:59:59"));
    }

    void separatorSettingReplacesEveryColon()
    {
        TimeFormatSettings settings = designChoices(false, false, false);
        // The long format was built earlier and still holds colons. Changing the separator alone
        // is enough, because the exchange happens when the time is rendered.
        settings.timeSeparator = u'.';
        QCOMPARE(renderTime(settings, QTime(0, 7, 9)), QStringLiteral("12.07.09 AM"));
    }

    void titleHasFifteenSpacesAndNoDate()
    {
        const TimeFormatSettings settings = designChoices(false, false, true);
        const QString title = titleText(settings, QTime(21, 5, 3));
        QCOMPARE(title, QStringLiteral("               PM 9:05:03"));
        // Checked apart from the title, so that a wrong prefix length shows as a number and not as
        // a difference in blanks.
        QCOMPARE(titlePrefix.size(), 15);
        TimeFormatSettings empty = settings;
        // The time used below is in the morning, so the AM designator is the one that has to be
        // empty. The change is made on a copy.
        empty.amDesignator.clear();
        // The marker's one space stays: sixteen spaces before the hour.
        QCOMPARE(titleText(empty, QTime(9, 5, 3)), QString(16, u' ') + QStringLiteral("9:05:03"));
    }
};

// A QWidget cannot be created without a QApplication, so this test needs the main function that
// makes one.
QTEST_MAIN(TestTimeFormat)
#include "tst_timeformat.moc"
