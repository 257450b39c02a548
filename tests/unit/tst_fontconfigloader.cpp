// SPDX-License-Identifier: MIT
// The font configuration read ahead on a thread of its own: waited for on every way out, and the
// very configuration the toolkit then looks fonts up in.
#include "platform/FontConfigLoader.h"

#include <QFontDatabase>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <thread>

using platform::FontConfigLoader;

namespace {

// Work that runs until it is let go, from another thread, once it has begun.
struct GatedWork
{
    std::atomic<bool> begun{false};
    std::atomic<bool> released{false};
    std::atomic<bool> done{false};

    void operator()()
    {
        begun = true;
        while (!released)
            std::this_thread::yield();
        done = true;
    }
    // Lets the work go once it has begun, from a thread of its own.
    std::thread releaser()
    {
        return std::thread([this] {
            while (!begun)
                std::this_thread::yield();
            released = true;
        });
    }
};

} // namespace

class TestFontConfigLoader : public QObject
{
    Q_OBJECT

private slots:
    void everyWayOutWaitsForTheWork_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::newRow("joined before the window font") << true;
        QTest::newRow("an early return") << false;
    }
    void everyWayOutWaitsForTheWork()
    {
        QFETCH(bool, joined);
        GatedWork work;
        std::thread releaser = work.releaser();
        {
            FontConfigLoader loader([&work] { work(); });
            loader.start();
            QVERIFY(loader.started());
            if (joined) {
                loader.join();
                QVERIFY(work.done);
            }
        }
        QVERIFY(work.done);
        releaser.join();
    }

    void startedOnce()
    {
        std::atomic<int> runs{0};
        {
            FontConfigLoader loader([&runs] { ++runs; });
            loader.start();
            loader.start();
            loader.join();
            loader.start();
        }
        QCOMPARE(runs.load(), 1);
    }

    void notStartedDoesNothing()
    {
        std::atomic<int> runs{0};
        {
            FontConfigLoader loader([&runs] { ++runs; });
            QVERIFY(!loader.started());
        }
        QCOMPARE(runs.load(), 0);
    }

    void theToolkitUsesTheConfigurationRead()
    {
        FontConfigLoader loader;
        loader.start();
        loader.join();
        FcConfig *const read = FcConfigGetCurrent();
        QVERIFY(read);
        // The toolkit's first font lookup finds it read and keeps it.
        QVERIFY(!QFontDatabase::families().isEmpty());
        QCOMPARE(FcConfigGetCurrent(), read);
    }
};

QTEST_MAIN(TestFontConfigLoader)
#include "tst_fontconfigloader.moc"
