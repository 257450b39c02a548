// SPDX-License-Identifier: MIT
// The title written into a real X server: both title properties, as the window manager and any
// other client read them, the title the window keeps in step, and few allocations.
#include "clock/LocalTime.h"
#include "clock/TitleClock.h"
#include "platform/WindowTitle.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

using testsupport::run;

namespace {

// As xprop prints it in a UTF-8 locale, whatever locale the test runs in: elsewhere it writes the
// bytes beyond ASCII as octal escapes.
QString xproperty(const QWidget &window, const char *name)
{
    return run({QStringLiteral("env"), QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("xprop"),
                QStringLiteral("-id"), QString::number(window.windowHandle()->winId()),
                QString::fromLatin1(name)})
        .trimmed();
}

// A plain top-level window, shown and exposed; null when it was not exposed.
std::unique_ptr<QWidget> exposedWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
}

// What a new title may cost in the thread that writes it, counted there alone: the program's own
// work, which is the new text (kept by the window as well) and at most one more; one in all on
// Qt 6.4 and 6.8 alike. Telling a screen reader of the new name is the toolkit's work, and its
// cost grows with the toolkit's release; no reader listens here.
constexpr long titleAllocations = 2;

} // namespace

class TestWindowTitle : public QObject
{
    Q_OBJECT

private slots:
    void writtenIntoBothProperties_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("netWmName"); // as xprop prints them
        QTest::addColumn<QString>("wmName");
        const QString spaces(15, u' ');
        QTest::newRow("ASCII") << spaces + QStringLiteral("9:05:03 pm")
                               << QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"")
                                      .arg(spaces + QStringLiteral("9:05:03 pm"))
                               << QStringLiteral("WM_NAME(STRING) = \"%1\"")
                                      .arg(spaces + QStringLiteral("9:05:03 pm"));
        QTest::newRow("Latin-1") << spaces + QStringLiteral("9:05:03 a.\u00e0.")
                                 << QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"")
                                        .arg(spaces + QStringLiteral("9:05:03 a.\u00e0."))
                                 << QStringLiteral("WM_NAME(STRING) = \"%1\"")
                                        .arg(spaces + QStringLiteral("9:05:03 a.\u00e0."));
        QTest::newRow("beyond Latin-1") << spaces + QStringLiteral("\u5348\u5f8c 9:05:03")
                                        << QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"")
                                               .arg(spaces + QStringLiteral("\u5348\u5f8c 9:05:03"))
                                        << QString();
    }

    void writtenIntoBothProperties()
    {
        QFETCH(QString, title);
        QFETCH(QString, netWmName);
        QFETCH(QString, wmName);
        const std::unique_ptr<QWidget> exposed = exposedWindow();
        QVERIFY(exposed);
        QWidget &window = *exposed;
        platform::setWindowTitle(window, title);
        QCOMPARE(platform::windowTitle(window), title);
        QTRY_VERIFY2_WITH_TIMEOUT(xproperty(window, "_NET_WM_NAME") == netWmName,
                                  qPrintable(xproperty(window, "_NET_WM_NAME")), 5000);
        if (!wmName.isEmpty())
            QTRY_VERIFY2_WITH_TIMEOUT(xproperty(window, "WM_NAME") == wmName,
                                      qPrintable(xproperty(window, "WM_NAME")), 5000);
        else
            // Compound text, as ICCCM has it for text beyond Latin-1; how xprop shows the text
            // itself depends on the locale.
            QTRY_VERIFY_WITH_TIMEOUT(
                xproperty(window, "WM_NAME").startsWith("WM_NAME(COMPOUND_TEXT) = "), 5000);
    }

    void titleThatChangesAllocatesLittle()
    {
        const std::unique_ptr<QWidget> exposed = exposedWindow();
        QVERIFY(exposed);
        QWidget &window = *exposed;
        titleclock::TitleClock clock;
        const auto settings = titleclock::TimeFormatSettings::fallback();
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 3)));
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 4)));
        // The title before has reached the server, so that what the server sends back about it is
        // not taken in while the next one is measured.
        QTRY_VERIFY_WITH_TIMEOUT(xproperty(window, "_NET_WM_NAME").contains(u"9:05:04 pm"), 5000);
        // The writing itself; what the X server sends back comes later, to the toolkit's reader.
        testsupport::allocations::start();
        const bool changed = clock.refresh(window, settings, QTime(21, 5, 5));
        const long allocated = testsupport::allocations::stop();
        QVERIFY(changed);
        QVERIFY2(allocated <= titleAllocations, qPrintable(QString::number(allocated)));
        QCOMPARE(platform::windowTitle(window), QStringLiteral("               9:05:05 pm"));
        QTRY_VERIFY_WITH_TIMEOUT(
            xproperty(window, "_NET_WM_NAME")
                == QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"               9:05:05 pm\""),
            5000);
    }

    void tickThatChangesTheTitleAllocatesLittle()
    {
        // The system's time zone, which the C library would otherwise look up on the heap.
        const QByteArray savedTz = qgetenv("TZ");
        const bool tzWasSet = qEnvironmentVariableIsSet("TZ");
        qunsetenv("TZ");
        const auto restoreTz = qScopeGuard([&] {
            if (tzWasSet)
                qputenv("TZ", savedTz);
        });
        const std::unique_ptr<QWidget> exposed = exposedWindow();
        QVERIFY(exposed);
        QWidget &window = *exposed;
        titleclock::TitleClock clock;
        const auto settings = titleclock::TimeFormatSettings::fallback();
        constexpr qint64 noon = 1780315200000; // 2026-06-01 12:00:00 UTC
        QVERIFY(clock.tick(window, settings, noon, titleclock::localTime));
        QVERIFY(clock.tick(window, settings, noon + 1000, titleclock::localTime));
        const QString before = platform::windowTitle(window).trimmed();
        QTRY_VERIFY_WITH_TIMEOUT(xproperty(window, "_NET_WM_NAME").contains(before), 5000);
        testsupport::allocations::start();
        const bool changed = clock.tick(window, settings, noon + 2000, titleclock::localTime);
        const long allocated = testsupport::allocations::stop();
        QVERIFY(changed);
        QVERIFY2(allocated <= titleAllocations, qPrintable(QString::number(allocated)));
    }
};

XSESSION_TEST_MAIN(TestWindowTitle, 96)
#include "tst_windowtitle.moc"
