// SPDX-License-Identifier: MIT
// The title written into a real X server through the toolkit: both title properties, as the window
// manager and any other client read them, hold the window's title.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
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
        window.setWindowTitle(title);
        QCOMPARE(window.windowTitle(), title);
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
};

XSESSION_TEST_MAIN(TestWindowTitle, 96)
#include "tst_windowtitle.moc"
