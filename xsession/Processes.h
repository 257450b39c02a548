// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

namespace testsupport {

// Runs a command to its end: its exit code, or -1 when it could not start, outran the time or
// ended by a signal. Once it ended, what it printed is in output: standard output and errors
// together unless the channels are separate, when only standard output.
int runForStatus(const QStringList &command, QString *output = nullptr, int timeoutMs = 120000,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                 QProcess::ProcessChannelMode channels = QProcess::MergedChannels,
                 const QByteArray &input = {});

// Runs a command to its end and returns what it printed; empty when it could not run.
QString run(const QStringList &command, int timeoutMs = 10000);
QString runWithInput(const QStringList &command, const QByteArray &input, int timeoutMs = 10000);

// This process's environment with the variables given set; one given a null value is removed.
QProcessEnvironment environmentWith(const QList<std::pair<QString, QString>> &changes);
// This process's environment with LANG alone naming the locale.
QProcessEnvironment environmentWithLang(const QString &lang);

} // namespace testsupport
