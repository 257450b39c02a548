// SPDX-License-Identifier: MIT
#include "Program.h"

#include "xsession/Processes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace testsupport {

// Runs the program under test as a child process and watches it from outside, through the text
// that xdotool, xprop, xwininfo and wmctrl print. start() has to come first: it finds the window's
// id and the process id which the later queries use. Those queries ask afresh each time and keep
// nothing, so a result is true only for the moment it was read. The methods that wait do so with
// qWaitFor, which keeps this process's own events running while they poll.
Program::Program(const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(path());
    m_process.setArguments(arguments);
}

Program::~Program()
{
    // Killed rather than asked to close, so a program that hangs or shows a question cannot hold
    // up the test.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString Program::path()
{
    return QStringLiteral(PROJECT1_PATH);
}

bool Program::startOn(QProcess &process, const QString &display, const QString &runtimeDir)
{
    QProcessEnvironment environment = environmentWith({{QStringLiteral("DISPLAY"), display}});
    // Null, not merely empty: a null folder keeps the inherited variable, while an empty but
    // non-null one is set as given.
    if (!runtimeDir.isNull())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(environment);
    process.start(path());
    return process.waitForStarted();
}

bool Program::signalWhileRunning(const QProcess &process, qint64 pid, int signal)
{
    // An ended process keeps its id, as a zombie, until its QProcess has seen it end.
    if (pid <= 0 || process.state() != QProcess::Running)
        return false;
    return ::kill(pid_t(pid), signal) == 0;
}

bool Program::start()
{
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return false;
    m_pid = m_process.processId();
    const QString pid = QString::number(m_pid);
    bool framed = false;
    // Until the window manager has taken the window, or the program has ended.
    const bool waited = QTest::qWaitFor(
        [&] {
            // Ends the wait early; framed is still false, so this does not pass for success.
            if (m_process.state() != QProcess::Running)
                return true;
            // With --all a window must match both the process id and the class, so another
            // program's window of the same class is not taken.
            const QStringList found = run({QStringLiteral("xdotool"), QStringLiteral("search"),
                                           QStringLiteral("--all"), QStringLiteral("--pid"), pid,
                                           QStringLiteral("--class"), QStringLiteral("Project1")})
                                          .split(u'\n', Qt::SkipEmptyParts);
            for (const QString &id : found) {
                // Set before the check because wmState() asks about m_window. If none is framed,
                // the last window tried stays here for the warning below.
                m_window = id;
                if (!wmState().isEmpty())
                    return framed = true;
            }
            return false;
        },
        10000);
    if (waited && framed)
        return true;
    // Why, for the log of a run that failed where it mostly passes.
    if (m_process.state() != QProcess::Running) {
        // Peeked, not read: a test that expects the program to end reads what it said.
        const QProcess::ProcessChannel channel = m_process.readChannel();
        // peek() looks at the current read channel only, so that is switched to the error output
        // and put back afterwards.
        m_process.setReadChannel(QProcess::StandardError);
        const QByteArray said = m_process.peek(2000);
        m_process.setReadChannel(channel);
        qWarning("the program ended before its window was framed, status %d: %s",
                 m_process.exitCode(), said.constData());
    } else if (m_window.isEmpty())
        qWarning("no window of the program's after 10 s");
    else
        qWarning(
            "window %s not framed after 10 s: %s", qPrintable(m_window),
            qPrintable(
                run({QStringLiteral("xwininfo"), QStringLiteral("-id"), m_window}).simplified()));
    return false;
}

QString Program::property(const QString &name) const
{
    const QString out = run({QStringLiteral("xprop"), QStringLiteral("-id"), m_window, name});
    // Splits at the first equals sign or colon only, so the value may hold more of them:
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 30, 1" gives "1, 1, 30, 1". The dot matches line
    // breaks too, for values printed over several lines.
    static const QRegularExpression valued(QStringLiteral("^[^=:]*(?:=|:)\\s*(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    if (out.contains(QStringLiteral("not found")) || out.contains(QStringLiteral("no such atom")))
        return {};
    const auto match = valued.match(out.trimmed());
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString Program::title() const
{
    QString value = property(QStringLiteral("_NET_WM_NAME"));
    // The quotes are xprop's own, around a text property: "12:30" in quotes becomes 12:30.
    if (value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool Program::titleMatches(const QString &pattern, int timeoutMs) const
{
    const QRegularExpression expression(pattern);
    // A match anywhere in the title is enough; a pattern meant for the whole title needs its own
    // anchors.
    return QTest::qWaitFor([&] { return expression.match(title()).hasMatch(); }, timeoutMs);
}

bool Program::titleTicked(int changes, int notBeforeMs) const
{
    QElapsedTimer since;
    since.start();
    QString last = title();
    int seen = 0;
    return QTest::qWaitFor(
        [&] {
            const QString now = title();
            if (now != last) {
                last = now;
                // Adds one or nothing. A change before notBeforeMs still becomes the last title
                // seen, so it is not counted later. For 3 changes not before 2000 ms, the wait
                // lasts at most 2000 + 3000 + 1500 = 6500 ms.
                seen += since.elapsed() >= notBeforeMs;
            }
            return seen >= changes;
        },
        notBeforeMs + 1000 * changes + 1500);
}

bool Program::titleKeepsTo(const QString &pattern, int changes) const
{
    const QRegularExpression expression(pattern);
    QString last = title();
    bool kept = expression.match(last).hasMatch();
    int seen = 0;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const QString now = title();
            // One mismatch is remembered for good and ends the wait. A title that changes and
            // returns between two polls goes unseen.
            kept = kept && expression.match(now).hasMatch();
            if (now != last) {
                last = now;
                ++seen;
            }
            return !kept || seen >= changes;
        },
        1200 + 1000 * changes));
    // Too few changes fail as well, so a title that stands still does not pass for one that keeps
    // to its pattern.
    return kept && seen >= changes;
}

void Program::setMaximized(bool on) const
{
    // This is a request to the window manager, so isMaximized() may still give the old state just
    // after it.
    const QString change = on ? QStringLiteral("add") : QStringLiteral("remove");
    run({QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-r"), m_window,
         QStringLiteral("-b"), change + QStringLiteral(",maximized_vert,maximized_horz")});
}

bool Program::isMaximized() const
{
    const QString state = property(QStringLiteral("_NET_WM_STATE"));
    // Both directions are needed; a window maximized in only one does not count.
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"))
        && state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
}

bool Program::fillsTheWorkArea() const
{
    const QRect area = workArea();
    const QRect client = clientGeometry();
    // The client must lie inside the area and, with its frame added, cover it, though the frame
    // may reach beyond. An area of 1920x1050 at (0, 0) is filled by a client of 1920x1020 at (0,
    // 30) with a title bar of 30.
    return area.contains(client) && (client + frameExtents()).contains(area);
}

QRect Program::workArea()
{
    const QString out
        = run({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA"),
               QStringLiteral("_NET_CURRENT_DESKTOP")});
    static const QRegularExpression areas(QStringLiteral("_NET_WORKAREA[^=]*=\\s*([\\d, ]+)"));
    static const QRegularExpression current(QStringLiteral("_NET_CURRENT_DESKTOP[^=]*=\\s*(\\d+)"));
    const QStringList numbers = areas.match(out).captured(1).split(u',', Qt::SkipEmptyParts);
    // One x, y, width and height a desktop.
    const qsizetype at = 4 * current.match(out).captured(1).toInt();
    // Desktop 1 starts at number 4 and needs 8 in all. With fewer, as when the window manager sets
    // no work area, the whole display stands in, or an empty rectangle if its size cannot be read
    // either. A missing current desktop reads as 0.
    if (at + 4 > numbers.size()) {
        const QStringList size
            = run({QStringLiteral("xdotool"), QStringLiteral("getdisplaygeometry")}).split(u' ');
        return size.size() == 2 ? QRect(0, 0, size[0].toInt(), size[1].trimmed().toInt()) : QRect();
    }
    return QRect(numbers[at].trimmed().toInt(), numbers[at + 1].trimmed().toInt(),
                 numbers[at + 2].trimmed().toInt(), numbers[at + 3].trimmed().toInt());
}

QString Program::wmState() const
{
    // Window managers set WM_STATE on the windows they manage, so an empty answer tells start()
    // that the window is not taken yet.
    const QString out = run(
        {QStringLiteral("xprop"), QStringLiteral("-id"), m_window, QStringLiteral("WM_STATE")});
    static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
    const auto match = state.match(out);
    return match.hasMatch() ? match.captured(1) : QString();
}

QRect Program::windowGeometry(const QString &window)
{
    const QString out = run({QStringLiteral("xwininfo"), QStringLiteral("-id"), window});
    const auto number = [&out](const char *label) {
        // A label that is not in the output gives 0, so a window that is gone has an empty
        // geometry at (0, 0).
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return re.match(out).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

QMargins Program::frameExtents() const
{
    const QStringList parts = property(QStringLiteral("_NET_FRAME_EXTENTS")).split(u',');
    if (parts.size() != 4)
        return {};
    // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom: "1, 2, 30, 4" becomes left 1, top 30, right 2, bottom 4.
    return QMargins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(),
                    parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
}

QPoint Program::outerTopLeft() const
{
    const QMargins frame = frameExtents();
    // A client at (101, 130) in a frame with left 1 and top 30 gives (100, 100).
    return clientGeometry().topLeft() - QPoint(frame.left(), frame.top());
}

int Program::waitForExit(int timeoutMs)
{
    // A program that has already ended gives its exit code at once. Both a timeout and a crash
    // give -1.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void Program::xdotool(const QStringList &arguments) const
{
    QStringList command = {QStringLiteral("xdotool")};
    command += arguments;
    run(command);
}

double Program::cpuSeconds() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The list starts at the line's 3rd field, so the 14th and 15th are at 11 and 12, and 13
    // entries are needed. At 100 ticks a second, 250 and 50 ticks make 3 seconds.
    if (fields.size() < 13)
        return -1;
    // utime and stime, the 14th and 15th fields of the line.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong())
        / double(::sysconf(_SC_CLK_TCK));
}

} // namespace testsupport
