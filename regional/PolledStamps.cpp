// SPDX-License-Identifier: MIT
#include "PolledStamps.h"

#include <sys/stat.h>

namespace regional {

PolledStamps::Stamp PolledStamps::Stamp::of(const QByteArray &path)
{
    struct stat status;
    // A path that cannot be looked up, whatever the reason, gets the default stamp, so going
    // missing is a change like any other.
    if (::stat(path.constData(), &status) != 0)
        return {};
    const auto ns = [](const timespec &t) {
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return {true,
            S_ISREG(status.st_mode),
            quint64(status.st_dev),
            quint64(status.st_ino),
            qint64(status.st_size),
            ns(status.st_mtim),
            ns(status.st_ctim)};
}

// With A last reported, the looks B, C, C report once, at the second C, while B, A report nothing.
QList<int> PolledStamps::check(const std::vector<Stamp> &now)
{
    QList<int> report;
    for (size_t i = 0; i < now.size() && i < m_reported.size(); ++i) {
        // The first check only sets what later ones compare with.
        if (m_first)
            m_reported[i] = now[i];
        else if (now[i] != m_reported[i] && now[i] == m_seen[i]) {
            m_reported[i] = now[i];
            report.append(int(i));
        }
        m_seen[i] = now[i];
    }
    m_first = false;
    return report;
}

} // namespace regional
