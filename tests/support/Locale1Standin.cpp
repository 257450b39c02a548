// SPDX-License-Identifier: MIT
#include "Locale1Standin.h"

#include "xsession/Processes.h"

namespace testsupport {

// Runs a Python script as a child process and talks to it in lines: commands go to its input, and
// its output mixes answers with a "called" line for each call it reports. The constructor blocks
// until the script says it is ready or fails to. Whichever method reads the output adds the
// "called" lines to one shared count, so that count is only as fresh as the last read.
Locale1Standin::Locale1Standin(const QString &busAddress, const QStringList &locale)
{
    m_process.setProcessEnvironment(
        environmentWith({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress}}));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(LOCALE1_STANDIN_SCRIPT)} + locale);
    m_ready = m_process.waitForStarted() && reply() == "ready";
}

QProcessEnvironment Locale1Standin::programEnvironment(const QString &busAddress)
{
    return environmentWith({{QStringLiteral("LC_ALL"), {}},
                            {QStringLiteral("LC_TIME"), {}},
                            {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), {}},
                            {QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
                            {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress}});
}

Locale1Standin::~Locale1Standin()
{
    // The end of its input ends it.
    m_process.closeWriteChannel();
    // Killed only after three seconds of grace; the wait below then collects it.
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished();
}

QByteArray Locale1Standin::reply()
{
    for (;;) {
        while (!m_process.canReadLine())
            // A flood of announcements takes its clients a while to read.
            if (!m_process.waitForReadyRead(10000))
                return {};
        const QByteArray line = m_process.readLine().trimmed();
        // With "called x", "called y", "sent" waiting, the count grows by two and "sent" is
        // returned. An empty result means ten seconds passed without output, or the process ended.
        if (!line.startsWith("called "))
            return line;
        ++m_calls;
    }
}

bool Locale1Standin::asked()
{
    // Returns at once when an earlier read has already counted a call.
    while (m_calls == 0) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(5000))
            return false;
        if (m_process.readLine().trimmed().startsWith("called "))
            ++m_calls;
    }
    return true;
}

void Locale1Standin::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

bool Locale1Standin::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    return reply() == "sent";
}

} // namespace testsupport
