// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <vector>

namespace regional {

// Where no inotify watch is to be had: the paths looked at again on each check, and a path
// reported once it has looked different from what was last reported at two checks in a row, so
// that a file still being written is not read half-way.
class PolledStamps
{
public:
    // What a path leads to at one look, as far as a change of it can be told from outside: a
    // file replaced, rewritten, moved or made again looks different.
    struct Stamp
    {
        bool exists = false;
        bool regular = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;

        // The path followed through its links.
        static Stamp of(const QByteArray &path);
        bool operator==(const Stamp &other) const
        {
            return exists == other.exists && regular == other.regular && device == other.device
                && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs
                && changedNs == other.changedNs;
        }
        bool operator!=(const Stamp &other) const { return !(*this == other); }
    };

    explicit PolledStamps(qsizetype count)
        : m_reported(size_t(count))
        , m_seen(size_t(count))
    { }

    // The stamps of the paths now, in the order given; the indices of those to report.
    QList<int> check(const std::vector<Stamp> &now);

private:
    std::vector<Stamp> m_reported;
    std::vector<Stamp> m_seen;
    bool m_first = true;
};

} // namespace regional
