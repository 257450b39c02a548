// SPDX-License-Identifier: MIT
#include "FatalError.h"

#include "ApplicationTitle.h"
#include "Translation.h"

#include <QString>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace platform::fatal {

namespace {

// Made beforehand, so that ending needs nothing but write() and _exit().
char prefix[256] = "";
size_t prefixLength = 0;
// The causes that come with no words of their own, in the language of the user's messages from
// install on.
char outOfMemory[256] = "out of memory";
char unexpectedError[256] = "an unexpected error";
std::atomic<bool> ending = false;

void append(char *line, size_t &length, size_t capacity, const char *text)
{
    const size_t wanted = std::strlen(text);
    const size_t taken = wanted < capacity - length ? wanted : capacity - length;
    std::memcpy(line + length, text, taken);
    length += taken;
}

void keep(char (&buffer)[256], const QString &text)
{
    const QByteArray local = text.toLocal8Bit().left(sizeof buffer - 1);
    std::memcpy(buffer, local.constData(), size_t(local.size()));
    buffer[local.size()] = '\0';
}

void onAllocationFailure()
{
    endOutOfMemory();
}

// An exception that nothing catches reaches this without unwinding: nothing it left half done is
// touched again. So does std::terminate() called for any other reason.
void onTerminate()
{
    const std::exception_ptr exception = std::current_exception();
    if (!exception)
        end(unexpectedError);
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc &) {
        endOutOfMemory();
    } catch (const std::exception &e) {
        end(e.what());
    } catch (...) {
        end(unexpectedError);
    }
}

} // namespace

void install(const char *programPath)
{
    const QByteArray title
        = (applicationTitle(QString::fromLocal8Bit(programPath)) + QStringLiteral(": "))
              .toLocal8Bit()
              .left(sizeof prefix - 1);
    std::memcpy(prefix, title.constData(), size_t(title.size()));
    prefixLength = size_t(title.size());
    keep(outOfMemory, translated("FatalError", "out of memory"));
    keep(unexpectedError, translated("FatalError", "an unexpected error"));
    std::set_new_handler(onAllocationFailure);
    std::set_terminate(onTerminate);
}

void end(const char *cause)
{
    // A second failure while the first is being reported waits for the end the first brings.
    if (ending.exchange(true)) {
        for (;;)
            ::pause();
    }
    char line[1024];
    size_t length = 0;
    append(line, length, sizeof line - 1, prefixLength > 0 ? prefix : "");
    append(line, length, sizeof line - 1, cause && *cause ? cause : unexpectedError);
    // One line, whatever the cause's text holds.
    for (size_t i = 0; i < length; ++i)
        if (line[i] == '\n' || line[i] == '\r')
            line[i] = ' ';
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
    ::_exit(EXIT_FAILURE);
}

void endOutOfMemory()
{
    end(outOfMemory);
}

} // namespace platform::fatal
