// SPDX-License-Identifier: MIT
#include "ScreenReader.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

namespace {

// Talks to a Python helper over its standard input and output, with one JSON object a line in each
// direction. start() has to succeed first, by reading a line that says the helper is ready. After
// that each request writes one line and reads one back, so replies are matched by their order
// alone. The named queries unwrap one key of the reply and give an empty value when it is missing,
// while find() only searches a tree already fetched.
QJsonObject readReply(QProcess &process, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        // Reached only without a full line, so a last line from a helper that has ended is still
        // read. The deadline covers all the pieces a line may arrive in.
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return {};
        process.waitForReadyRead(qMax<qint64>(1, deadline.remainingTime()));
    }
    return QJsonDocument::fromJson(process.readLine()).object();
}

} // namespace

ScreenReader::ScreenReader()
{
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Debian's own interpreter, for which python3-pyatspi is installed.
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral(SCREEN_READER_SCRIPT)});
}

ScreenReader::~ScreenReader()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input lets the helper finish by itself; it is killed only if it still runs
    // after 3 seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool ScreenReader::start()
{
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return false;
    return readReply(m_process, 10000).value(QStringLiteral("ready")).toBool();
}

QJsonObject ScreenReader::request(const QJsonObject &request)
{
    // The compact form has no line breaks, so the newline marks the end of the request.
    m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    return readReply(m_process, 10000);
}

QJsonObject ScreenReader::tree(qint64 pid)
{
    return request({{QStringLiteral("op"), QStringLiteral("tree")}, {QStringLiteral("pid"), pid}})
        .value(QStringLiteral("tree"))
        .toObject();
}

QJsonArray ScreenReader::takeEvents()
{
    return request({{QStringLiteral("op"), QStringLiteral("events")}})
        .value(QStringLiteral("events"))
        .toArray();
}

QJsonObject ScreenReader::focus()
{
    return request({{QStringLiteral("op"), QStringLiteral("focus")}})
        .value(QStringLiteral("focus"))
        .toObject();
}

// Searches depth first, a node before its children: with a panel holding button A, followed by
// button B, the role of a button finds A. An empty object means not found, at each level of the
// recursion.
QJsonObject ScreenReader::find(const QJsonObject &tree, const QString &role)
{
    if (tree.value(QStringLiteral("role")).toString() == role)
        return tree;
    for (const QJsonValue &child : tree.value(QStringLiteral("children")).toArray()) {
        const QJsonObject found = find(child.toObject(), role);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace testsupport
