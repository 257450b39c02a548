// SPDX-License-Identifier: MIT
#include "RegionalSettings.h"

#include "FileWatch.h"
#include "Locale1Client.h"
#include "LocaleNames.h"

#include <QCoreApplication>
#include <QEvent>

namespace regional {

// Keeps the application's default locale in step with the sources of regional settings.
// Construction sets the default from the start environment and records what each file says as a
// baseline only. From then on a settled file or a bus announcement goes through follow(), where
// m_choice decides whether the chosen name changed, and apply() publishes the result.
RegionalSettings::RegionalSettings(QObject *parent)
    : RegionalSettings(QProcessEnvironment::systemEnvironment(),
                       localeConfFiles(QProcessEnvironment::systemEnvironment()), true, parent)
{ }

// m_locale is initialised from m_choice.name(), so m_choice must stay declared before it in the
// class.
RegionalSettings::RegionalSettings(const QProcessEnvironment &startEnvironment,
                                   const QStringList &confFiles, bool followBus, QObject *parent)
    : QObject(parent)
    , m_confFiles(confFiles)
    , m_choice(startEnvironment)
    , m_locale(localeNamed(m_choice.name()))
{
    // A name without a known locale formats as C, while m_locale stays empty so that timeLocale()
    // can still tell the difference.
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
    // With LC_ALL set nothing can change the locale, so nothing needs following.
    if (!m_choice.followsSources())
        return;
    // Watched before they are read, so that no change in between goes unseen.
    m_watch = new FileWatch(m_confFiles, this);
    connect(m_watch, &FileWatch::settled, this, &RegionalSettings::fileSettled);
    for (qsizetype i = 0; i < m_confFiles.size(); ++i)
        m_choice.setInitial(sourceOf(int(i)),
                            timeLocaleNameInConf(readSmallRegularFile(m_confFiles.at(i))));
    if (followBus)
        followSystemBus();
}

// The last file is the system's: of two files, index 0 gives UserFile and index 1 SystemFile; a
// single file at index 0 gives SystemFile.
TimeLocaleChoice::Source RegionalSettings::sourceOf(int fileIndex) const
{
    return fileIndex == m_confFiles.size() - 1 ? TimeLocaleChoice::SystemFile
                                               : TimeLocaleChoice::UserFile;
}

void RegionalSettings::fileSettled(int index)
{
    follow(sourceOf(index), timeLocaleNameInConf(readSmallRegularFile(m_confFiles.at(index))));
}

void RegionalSettings::followSystemBus()
{
    auto *service = new Locale1Client(this);
    connect(service, &Locale1Client::initialTimeLocale, this, [this](const QString &name) {
        m_choice.setInitial(TimeLocaleChoice::SystemService, name);
    });
    connect(service, &Locale1Client::timeLocaleAnnounced, this,
            [this](const QString &name) { follow(TimeLocaleChoice::SystemService, name); });
}

void RegionalSettings::follow(TimeLocaleChoice::Source source, const QString &timeLocale)
{
    if (!m_choice.update(source, timeLocale))
        return;
    m_locale = localeNamed(m_choice.name());
    apply();
}

void RegionalSettings::apply()
{
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The application hands the new default to every widget that has no locale of its own.
        QEvent event(QEvent::LocaleChange);
        // Sent rather than posted, so the event may live on the stack and is handled before
        // timeLocaleChanged() is emitted.
        QCoreApplication::sendEvent(app, &event);
    }
    emit timeLocaleChanged(m_locale);
}

} // namespace regional
