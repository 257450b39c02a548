// SPDX-License-Identifier: MIT
#include "LocalTimeZone.h"

#include "platform/HelperThreadSignals.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace titleclock {

namespace {

// UTC with no file read: the C library takes an empty name after the colon for UTC as it is.
constexpr char utcWithoutFile[] = ":";
// Where the C library looks for a relative zone name when TZDIR is unset.
constexpr char systemZoneFolder[] = "/usr/share/zoneinfo";
// Larger than any zone file; what lies beyond is not waited for.
constexpr size_t zoneReadLimit = 1024 * 1024;

// Enough for reading a file in portions.
constexpr size_t lookStack = 64 * 1024;

// Shared by the thread that looks at the file and the one that waits for it, and gone once both
// are done with it, so that a thread left behind never writes to memory that is gone. Plain
// threads and counts rather than the standard library's, whose shared states are polymorphic:
// this runs before the limits are checked, where the sanitizers' check of a polymorphic object
// finds no descriptor left for its look at memory and takes the object for a broken one.
struct ZoneLook
{
    QByteArray file;
    std::mutex mutex;
    std::condition_variable given;
    std::optional<bool> readable;
    std::atomic<int> users = 2;

    void leave()
    {
        if (users.fetch_sub(1) == 1)
            delete this;
    }
};

// Whether the C library can read the file as it would: a regular file read through, or none
// there at all (then TZ is a rule, or UTC).
bool readableAsTheCLibraryReadsIt(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct stat status;
    bool readable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (readable) {
        char buffer[4096];
        size_t total = 0;
        ssize_t got = 0;
        while (total < zoneReadLimit && (got = ::read(fd, buffer, sizeof buffer)) > 0)
            total += size_t(got);
    }
    ::close(fd);
    return readable;
}

} // namespace

QByteArray zoneFileFor(const char *tz, const QByteArray &defaultZoneFile)
{
    if (!tz)
        return defaultZoneFile;
    // As the C library reads TZ: an empty one is the zone named Universal, and a leading colon
    // says only that a file is meant, which it tries first anyway.
    QByteArray name = *tz ? QByteArray(tz) : QByteArrayLiteral("Universal");
    if (name.startsWith(':'))
        name.remove(0, 1);
    if (name.isEmpty() || name.startsWith('/'))
        return name;
    const QByteArray folder = qgetenv("TZDIR");
    return (folder.isEmpty() ? QByteArray(systemZoneFolder) : folder) + '/' + name;
}

QByteArray timeZoneToSet(const char *tz, int answerMs, const QByteArray &defaultZoneFile)
{
    const QByteArray file = zoneFileFor(tz, defaultZoneFile);
    if (file.isEmpty())
        return {};
    auto *look = new ZoneLook;
    look->file = file;
    pthread_attr_t attributes;
    pthread_t thread;
    const bool started = ::pthread_attr_init(&attributes) == 0
        && ::pthread_attr_setstacksize(&attributes, lookStack) == 0
        && ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0
        && ::pthread_create(
               &thread, &attributes,
               [](void *shared) -> void * {
                   auto *look = static_cast<ZoneLook *>(shared);
                   platform::leaveSignalsToTheWindowsThread();
                   const bool readable = readableAsTheCLibraryReadsIt(look->file);
                   {
                       const std::lock_guard lock(look->mutex);
                       look->readable = readable;
                       look->given.notify_all();
                   }
                   look->leave();
                   return nullptr;
               },
               look)
            == 0;
    ::pthread_attr_destroy(&attributes);
    if (!started) {
        delete look;
        // No thread to be had: looked at here, as the C library would look anyway.
        return readableAsTheCLibraryReadsIt(file) ? QByteArray() : QByteArray(utcWithoutFile);
    }
    bool readable = false;
    {
        std::unique_lock lock(look->mutex);
        look->given.wait_for(lock, std::chrono::milliseconds(answerMs),
                             [look] { return look->readable.has_value(); });
        readable = look->readable.value_or(false);
    }
    look->leave();
    return readable ? QByteArray() : QByteArray(utcWithoutFile);
}

} // namespace titleclock
