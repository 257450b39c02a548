// SPDX-License-Identifier: MIT
#include "TimeLocaleChoice.h"

#include "LocaleNames.h"

namespace regional {

// Holds the last name each source gave and works out the choice again only when update() brings a
// different one.
TimeLocaleChoice::TimeLocaleChoice(const QProcessEnvironment &startEnvironment)
    : m_environmentName(timeLocaleName(startEnvironment))
    , m_fixed(!startEnvironment.value(QStringLiteral("LC_ALL")).isEmpty())
    , m_name(m_environmentName)
{ }

void TimeLocaleChoice::setInitial(Source source, const QString &timeLocale)
{
    if (m_heard[source])
        return;
    m_said[source] = timeLocale;
    m_heard[source] = true;
}

bool TimeLocaleChoice::update(Source source, const QString &timeLocale)
{
    // A source not heard before passes even with an empty name.
    if (m_heard[source] && m_said[source] == timeLocale)
        return false;
    m_said[source] = timeLocale;
    m_heard[source] = true;
    if (m_fixed)
        return false;
    if (source != UserFile)
        m_system = source;
    // The baselines count here too: if the user's file drops its name, the system's initial one
    // may win over the environment's.
    QString name = m_said[UserFile];
    if (name.isEmpty())
        name = m_said[m_system];
    if (name.isEmpty())
        name = m_environmentName;
    if (name == m_name)
        return false;
    m_name = name;
    return true;
}

} // namespace regional
