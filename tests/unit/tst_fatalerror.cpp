// SPDX-License-Identifier: MIT
// The one way out: whatever the program cannot go on from, on whichever thread, ends it with one
// line naming the cause and status 1, with no abort and no core dump.
#include "platform/ExceptionHandling.h"
#include "platform/FatalError.h"

#include <QTest>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Failure {
    ThrowOnThread,
    ThrowOnMain,
    AllocationFails,
    NonStandardThrow,
    Terminate,
    CauseOfTwoLines,
    AllocationInAHandler
};

[[noreturn]] void fail(Failure failure)
{
    switch (failure) {
    case Failure::ThrowOnThread:
        std::thread([] { throw std::runtime_error("the worker gave up"); }).join();
        break;
    case Failure::ThrowOnMain:
        throw std::logic_error("nothing catches this");
    case Failure::AllocationFails: {
        // More than any machine has: operator new fails at once. Called as a function, which
        // the compiler may not leave out as it may a new-expression.
        [[maybe_unused]] static void *volatile memory = nullptr;
        memory = ::operator new(size_t(1) << 62);
        break;
    }
    case Failure::NonStandardThrow:
        throw 42;
    case Failure::Terminate:
        std::terminate();
    case Failure::CauseOfTwoLines:
        throw std::runtime_error("first\nsecond");
    case Failure::AllocationInAHandler:
        // Where an event handler's exception is shown in the error box, the box is never tried.
        try {
            throw std::bad_alloc();
        } catch (...) {
            platform::showCurrentException();
        }
        break;
    }
    std::_Exit(99);
}

// Nothing above this catches: the test runner would catch what escapes a test function.
[[noreturn]] void failUncaught(Failure failure) noexcept
{
    fail(failure);
}

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestFatalError : public QObject
{
    Q_OBJECT

private slots:
    void endsWithOneLine_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("an exception nothing catches on another thread")
            << Failure::ThrowOnThread << QByteArray("Project1: the worker gave up\n");
        QTest::newRow("an exception nothing catches on the main thread")
            << Failure::ThrowOnMain << QByteArray("Project1: nothing catches this\n");
        QTest::newRow("memory that cannot be had")
            << Failure::AllocationFails << QByteArray("Project1: out of memory\n");
        QTest::newRow("an exception of no standard type")
            << Failure::NonStandardThrow << QByteArray("Project1: an unexpected error\n");
        QTest::newRow("terminate called")
            << Failure::Terminate << QByteArray("Project1: an unexpected error\n");
        QTest::newRow("memory that could not be had in an event handler")
            << Failure::AllocationInAHandler << QByteArray("Project1: out of memory\n");
        QTest::newRow("a cause of two lines")
            << Failure::CauseOfTwoLines << QByteArray("Project1: first second\n");
    }
    void endsWithOneLine()
    {
        QFETCH(Failure, failure);
        QFETCH(QByteArray, line);
#ifdef __SANITIZE_ADDRESS__
        if (failure == Failure::AllocationFails)
            QSKIP("the address sanitizer's allocator reports a failed allocation itself");
#endif
        int output[2];
        QCOMPARE(::pipe(output), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // An abort would leave no core behind either.
            const rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::dup2(output[1], STDERR_FILENO);
            ::close(output[0]);
            platform::fatal::install("/usr/bin/Project1");
            failUncaught(failure);
        }
        ::close(output[1]);
        QByteArray said;
        char buffer[256];
        for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, got);
        ::close(output[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(said, line);
    }
};

QTEST_GUILESS_MAIN(TestFatalError)
#include "tst_fatalerror.moc"
