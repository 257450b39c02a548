// SPDX-License-Identifier: MIT
// The main window in this process, on a private X server with openbox, at 96 pixels per inch, and
// its figures at other densities.
#include "app/Unit1.h"
#include "calendar/DateTimePicker.h"
#include "clock/FormatSettings.h"
#include "picture/ImageControl.h"
#include "picture/ToolTipController.h"
#include "picture/ToolTipWindow.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "tests/support/OwnDisplay.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_count += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = new TForm1;
        m_activations = new QSignalSpy(m_form, &platform::Form::activated);
    }
    void cleanup()
    {
        delete m_activations;
        delete m_form;
    }

    // Everything but the screen position scales with the height of "0" in the window font: 13
    // pixels at 96 pixels per inch, 16 at 120.
    void scaledAsDesigned_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QRect>("field");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("fieldFontPixels");
        QTest::newRow("96 dpi") << 96 << QSize(204, 188) << QRect(7, 27, 189, 152)
                                << QRect(3, 6, 198, 21) << 11 << 13 << 11;
        // MulDiv(-11, 120, 96) = -14 for the window; the field's 7 points scale through whole
        // points to 9, height -15, not -14. Its height follows that font instead of being
        // stretched: eight borders and the font's 18-pixel line.
        QTest::newRow("120 dpi") << 120 << QSize(251, 231) << QRect(9, 33, 232, 187)
                                 << QRect(4, 7, 243, 26) << 14 << 16 << 15;
    }
    void scaledAsDesigned()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QFETCH(QRect, picture);
        QFETCH(QRect, field);
        QFETCH(int, fontPixels);
        QFETCH(int, lineHeight);
        QFETCH(int, fieldFontPixels);
        const QJsonObject figures = testsupport::measuredOnOwnDisplay(dpi, QSize(1280, 1024));
        QVERIFY2(!figures.isEmpty(), "the window was not measured on a display of its own");
        QCOMPARE(figures[u"dpi"].toInt(), dpi);
        QCOMPARE(testsupport::rectFromJson(figures[u"window"]),
                 QRect(QPoint(425, 250), size)); // the place is never scaled
        QCOMPARE(testsupport::rectFromJson(figures[u"picture"]), picture);
        QCOMPARE(testsupport::rectFromJson(figures[u"field"]), field);
        QCOMPARE(figures[u"fontPixels"].toInt(), fontPixels);
        QCOMPARE(figures[u"lineHeight"].toInt(), lineHeight);
        QCOMPARE(figures[u"fieldFontPixels"].toInt(), fieldFontPixels);
    }

    void designColoursAndTexts()
    {
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0, 0, 128));
        QVERIFY(m_form->toolTip().isEmpty());
    }

    void childrenInDesignOrder()
    {
        const QObjectList children = m_form->children();
        const auto position = [&children](QObject *child) {
            return children.indexOf(child);
        };
        QVERIFY(position(m_form->Image1) >= 0);
        QVERIFY(position(m_form->Image1) < position(m_form->DateTimePicker1));
        QVERIFY(position(m_form->DateTimePicker1) < position(m_form->Timer1));
        QCOMPARE(m_form->Timer1->interval(), 500);
        QVERIFY(m_form->Timer1->isActive()); // counting before the window is shown
        QCOMPARE(m_form->Image1->focusPolicy(), Qt::NoFocus);
    }

    void firstActivationFocusesTheDateFieldAndWritesTheTitle()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(m_activations->count(), 1);
        QCOMPARE(m_activations->first().first().value<QObject *>(), m_form);
        QCOMPARE(QApplication::focusWidget(), m_form->DateTimePicker1);
        QVERIFY(m_form->windowTitle().startsWith(QString(15, u' ')));
        QVERIFY(m_form->windowTitle().at(15) != u' ');
    }

    // The title holds the time from the start, before the window is first made, so that the
    // toolkit's stand-in for an empty title (the application's name) is never written.
    void titleHoldsTheTimeBeforeTheWindowIsMade()
    {
        QVERIFY(!m_form->windowHandle());
        QVERIFY2(QRegularExpression(QStringLiteral("^ {15}\\S.*$"))
                     .match(m_form->windowTitle())
                     .hasMatch(),
                 qPrintable(m_form->windowTitle()));
    }

    // A change of the regional settings shows in the title as soon as it applies, within the
    // same event, not at the next tick.
    void regionalChangeRewritesTheTitleAtOnce()
    {
        const auto restore = qScopeGuard([] { titleclock::rebuildFormatSettings(QLocale::c()); });
        titleclock::rebuildFormatSettings(QLocale(QStringLiteral("en_US")));
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        const QRegularExpression twelveHour(
            QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [AP]M$"));
        QVERIFY2(twelveHour.match(m_form->windowTitle()).hasMatch(),
                 qPrintable(m_form->windowTitle()));
        titleclock::rebuildFormatSettings(QLocale(QStringLiteral("fi_FI")));
        m_form->regionalSettingsChanged();
        const QRegularExpression finnish(
            QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$"));
        QVERIFY2(finnish.match(m_form->windowTitle()).hasMatch(),
                 qPrintable(m_form->windowTitle()));
    }

    void minimisingAndRestoringDoNotActivateAgain()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_form->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isActiveWindow(), 5000);
        m_form->showNormal();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(m_activations->count(), 1);
        QCOMPARE(QApplication::focusWidget(), m_form->DateTimePicker1);
    }

    void focusBackFromAnotherFormActivatesAgain()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        platform::Form other;
        other.setDesignClientSize(QSize(100, 100));
        other.scaleToDisplay();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(m_activations->count(), 2);
    }

    void maximisingKeepsTheChildrenAtTheTopLeft()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QSignalSpy settled(m_form, &platform::Form::settled);
        m_form->showMaximized();
        const QSize screen = m_form->screen()->availableSize();
        const auto maximised = [&] {
            return m_form->isMaximized() && m_form->width() > screen.width() * 9 / 10
                && m_form->height() > screen.height() * 8 / 10;
        };
        QTRY_VERIFY_WITH_TIMEOUT(maximised(), 5000);
        // The size-keeping has dealt with the maximise and left it alone, and a second later,
        // two title ticks, it is still so.
        settled.clear();
        QVERIFY(settled.wait(5000));
        QVERIFY(titleTicked(2));
        QVERIFY(maximised());
        QCOMPARE(m_form->Image1->geometry(), QRect(7, 27, 189, 152));
        QCOMPARE(m_form->DateTimePicker1->geometry(), QRect(3, 6, 198, 21));
        // Restored, it is back at its size and place once that has settled.
        settled.clear();
        m_form->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty() && !m_form->isMaximized(), 5000);
        QCOMPARE(m_form->size(), QSize(204, 188));
        QCOMPARE(m_form->frameGeometry().topLeft(), QPoint(425, 250));
    }

    void pictureIsDecodedOnceAtTheFirstPaint()
    {
        QVERIFY(m_form->Image1->decodedImage().isNull());
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->Image1->decodedImage().isNull(), 5000);
        QCOMPARE(m_form->Image1->decodedImage().size(), QSize(217, 200));
        const qint64 decoded = m_form->Image1->decodedImage().cacheKey();
        PaintCounter paints(m_form->Image1);
        m_form->Image1->repaint();
        m_form->update();
        // Painted at once, and again for the update.
        QTRY_VERIFY_WITH_TIMEOUT(paints.count() >= 2, 5000);
        QCOMPARE(m_form->Image1->decodedImage().cacheKey(), decoded);
    }

    void otherSizeChangesAreUndone()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QSignalSpy settled(m_form, &platform::Form::settled);
        m_form->resize(300, 300);
        // The size was taken, then undone; settled, the window stays as it is.
        QCOMPARE(m_form->size(), QSize(300, 300));
        QVERIFY(settled.wait(5000));
        QCOMPARE(m_form->size(), QSize(204, 188));
        QCOMPARE(m_form->frameGeometry().topLeft(), QPoint(425, 250));
    }

    void paintingStartsNoThreads()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->Image1->decodedImage().isNull(), 5000);
        m_form->repaint();
        // The toolkit's pool names its threads so.
        QStringList pooled;
        for (const QString &task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
                pooled.append(task);
        }
        QVERIFY2(pooled.isEmpty(), qPrintable(pooled.join(u' ')));
    }

    void iconsReadWithoutImagePlugins()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QCOMPARE(m_form->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
        // The icons are built-in pixels; no image plugin need be loaded for them.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), mapped.constData());
    }

    void noTooltipWindowUntilOneIsWanted()
    {
        m_form->showAsRequested(platform::ShowRequest::Normal);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        const auto tooltipWindows = [] {
            int count = 0;
            for (const QWidget *widget : QApplication::topLevelWidgets())
                count += widget->windowType() == Qt::ToolTip ? 1 : 0;
            return count;
        };
        QCOMPARE(tooltipWindows(), 0);
        // Wanted, it is there with its text.
        QCOMPARE(m_form->Image1->hint()->window().text(),
                 QStringLiteral("Click Down Arrow Calendar"));
        QCOMPARE(tooltipWindows(), 1);
    }

    // The window's controls have the window font, while the application font stays the desktop's:
    // making the window announces no change of it, and a change the desktop makes reaches what
    // takes it, the picture's tooltip and the message boxes.
    void desktopFontChangesReachTheTooltipAndMessageBoxes()
    {
        ApplicationFontChanges changes;
        delete m_form;
        m_form = new TForm1;
        QCOMPARE(changes.count(), 0);

        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        QFont changed(QStringLiteral("DejaVu Serif"));
        changed.setPixelSize(17);
        QApplication::setFont(changed);
        QCOMPARE(changes.count(), 1);
        const QFont tooltip = m_form->Image1->hint()->window().font();
        QCOMPARE(QFontInfo(tooltip).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(tooltip.pixelSize(), 17);
        const QMessageBox box(QMessageBox::Critical, QStringLiteral("Project1"),
                              QStringLiteral("An error"), QMessageBox::Ok);
        QCOMPARE(QFontInfo(box.font()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(box.font().pixelSize(), 17);
        const QWidget *field = m_form->DateTimePicker1;
        const QWidget *text = field->findChild<const QLineEdit *>();
        for (const QWidget *control : {field, text}) {
            QCOMPARE(QFontInfo(control->font()).family(), platform::windowFontFamily());
            QCOMPARE(control->font().pixelSize(), 11);
        }
    }

private:
    // The application's announcements that its font changed.
    class ApplicationFontChanges : public QObject
    {
    public:
        ApplicationFontChanges() { qApp->installEventFilter(this); }
        int count() const { return m_count; }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
                ++m_count;
            return QObject::eventFilter(watched, event);
        }

    private:
        int m_count = 0;
    };

    // Whether the title, which the clock writes anew each second, has changed that many times
    // from now on: the program's own event loop at work, with whatever it had due done.
    bool titleTicked(int changes) const
    {
        QString last = m_form->windowTitle();
        int seen = 0;
        return QTest::qWaitFor(
            [&] {
                const QString now = m_form->windowTitle();
                if (now != last) {
                    last = now;
                    ++seen;
                }
                return seen >= changes;
            },
            1000 * changes + 1500);
    }

    TForm1 *m_form = nullptr;
    QSignalSpy *m_activations = nullptr;
};

// The window's figures on this display, for a row of scaledAsDesigned().
QJsonObject figuresOfTheWindow()
{
    TForm1 form;
    return {
        {QStringLiteral("dpi"), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY())},
        {QStringLiteral("window"), testsupport::toJson(form.geometry())},
        {QStringLiteral("picture"), testsupport::toJson(form.Image1->geometry())},
        {QStringLiteral("field"), testsupport::toJson(form.DateTimePicker1->geometry())},
        {QStringLiteral("fontPixels"), form.font().pixelSize()},
        {QStringLiteral("lineHeight"), QFontMetrics(form.font()).height()},
        {QStringLiteral("fieldFontPixels"), form.DateTimePicker1->font().pixelSize()},
    };
}

XSESSION_TEST_MAIN_MEASURING(TestForm1, figuresOfTheWindow, 96)
#include "tst_form1.moc"
