// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs a command to its end and returns what it printed; empty when it could not run.
QString run(const QStringList &command, int timeoutMs = 10000);
QString runWithInput(const QStringList &command, const QByteArray &input, int timeoutMs = 10000);

} // namespace testsupport
