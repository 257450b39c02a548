// SPDX-License-Identifier: MIT
#include "Processes.h"

#include <QProcess>

namespace testsupport {

// Runs a command to its end, blocking the caller, and returns its standard output as UTF-8 text.
// An empty result stands for a command that printed nothing as well as for one that failed to
// start or ran out of time, and the exit code is not looked at.
QString run(const QStringList &command, int timeoutMs)
{
    return runWithInput(command, {}, timeoutMs);
}

QString runWithInput(const QStringList &command, const QByteArray &input, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted(timeoutMs))
        return {};
    process.write(input);
    // Gives the command its end of input; one that reads until then, as cat does, would otherwise
    // run into the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace testsupport
