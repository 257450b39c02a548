// SPDX-License-Identifier: MIT
#include "Processes.h"

namespace testsupport {

// Runs programs as child processes, waits for them and builds environments for them. Both run
// functions end up here. The timeout applies to the start and to the end separately. A failed
// start or a timeout returns before output is touched, while a command ended by a signal still
// fills it.
int runForStatus(const QStringList &command, QString *output, int timeoutMs,
                 const QProcessEnvironment &environment, QProcess::ProcessChannelMode channels,
                 const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted(timeoutMs))
        return -1;
    process.write(input);
    // Gives the command the end of its input; one that reads to the end would otherwise wait until
    // the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString run(const QStringList &command, int timeoutMs)
{
    return runWithInput(command, {}, timeoutMs);
}

QString runWithInput(const QStringList &command, const QByteArray &input, int timeoutMs)
{
    QString output;
    // The status is dropped, so a command that fails by exit code still returns what it printed.
    runForStatus(command, &output, timeoutMs, QProcessEnvironment::systemEnvironment(),
                 QProcess::SeparateChannels, input);
    return output;
}

QProcessEnvironment environmentWith(const QList<std::pair<QString, QString>> &changes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : changes) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return environment;
}

QProcessEnvironment environmentWithLang(const QString &lang)
{
    // LC_ALL and LC_TIME take precedence over LANG, so both are removed.
    return environmentWith({{QStringLiteral("LC_ALL"), {}},
                            {QStringLiteral("LC_TIME"), {}},
                            {QStringLiteral("LANG"), lang}});
}

} // namespace testsupport
