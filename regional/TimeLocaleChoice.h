// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <array>

namespace regional {

// Which locale decides the time formats while the program runs. The environment it started with
// holds until a source of regional settings really changes: LC_ALL in that environment always wins;
// otherwise a source counts as changed only when its own time locale differs from what it said
// before, so an edit of another key or a rewrite with the same content changes nothing. After a
// change the locale is the user's file's time locale, else the system's, else the environment's.
class TimeLocaleChoice
{
public:
    enum Source { UserFile, SystemFile, SystemService };

    explicit TimeLocaleChoice(const QProcessEnvironment &startEnvironment);

    // Whether any source can change the choice at all.
    bool followsSources() const { return !m_fixed; }

    // What a source said before the program heard from it: a point of comparison only, ignored
    // once the source has spoken.
    void setInitial(Source source, const QString &timeLocale);
    // What a source says now; true when the chosen locale's name changed with it.
    bool update(Source source, const QString &timeLocale);

    QString name() const { return m_name; }

private:
    QString m_environmentName;
    bool m_fixed = false;
    std::array<QString, 3> m_said;
    std::array<bool, 3> m_heard = {};
    // The system's file and its locale service speak of the same setting; the later word counts.
    Source m_system = SystemFile;
    QString m_name;
};

} // namespace regional
