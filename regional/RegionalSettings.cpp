// SPDX-License-Identifier: MIT
#include "RegionalSettings.h"

#include "Locale1Client.h"
#include "LocaleNames.h"
#include "SettingsFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include <atomic>

namespace regional {

namespace {

// Enough for reading small files; the thread asks for no more room than it needs.
constexpr uint filesThreadStack = 256 * 1024;
// How long the program's end waits for the files' thread to finish: it ends at once unless it is
// held in a call that does not return, which is then left to the end of the process.
constexpr int filesThreadEndMs = 100;
// A files' thread left behind so.
std::atomic<QThread *> leftBehind = nullptr;

} // namespace

RegionalSettings::RegionalSettings(QObject *parent)
    : RegionalSettings(QProcessEnvironment::systemEnvironment(),
                       localeConfFiles(QProcessEnvironment::systemEnvironment()),
                       followedZoneFile(QProcessEnvironment::systemEnvironment()), true, parent)
{ }

RegionalSettings::RegionalSettings(const QProcessEnvironment &startEnvironment,
                                   const QStringList &confFiles, const QString &zoneFile,
                                   bool followBus, QObject *parent)
    : QObject(parent)
    , m_confFiles(confFiles)
    , m_choice(startEnvironment)
    , m_locale(localeNamed(m_choice.name()))
{
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
    // With LC_ALL set nothing can change the locale, so no locale file needs following.
    const QStringList followed = m_choice.followsSources() ? m_confFiles : QStringList();
    if (!followed.isEmpty() || !zoneFile.isEmpty()) {
        // No parent: the thread may outlive this object, held in a file system call.
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("settings files"));
        m_thread->setStackSize(filesThreadStack);
        m_files = new SettingsFiles(followed, zoneFile);
        m_files->moveToThread(m_thread);
        connect(m_thread, &QThread::started, m_files, &SettingsFiles::start);
        connect(m_files, &SettingsFiles::timeLocaleRead, this, &RegionalSettings::handleFileRead);
        connect(m_files, &SettingsFiles::timeZoneChanged, this, &RegionalSettings::timeZoneChanged);
        m_thread->start();
    }
    if (followBus && m_choice.followsSources())
        followSystemBus();
}

RegionalSettings::~RegionalSettings()
{
    if (!m_thread)
        return;
    disconnect(m_files, nullptr, this, nullptr);
    m_files->deleteLater();
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(filesThreadEndMs))) {
        delete m_thread;
        return;
    }
    // Held in a call that does not return, the thread still uses what it has: it is left to the
    // end of the process, and kept where it is still known to be in use.
    leftBehind.store(m_thread);
}

QString RegionalSettings::followedZoneFile(const QProcessEnvironment &environment)
{
    return environment.contains(QStringLiteral("TZ")) ? QString()
                                                      : QStringLiteral("/etc/localtime");
}

// The last file is the system's: of two files, index 0 gives UserFile and index 1 SystemFile; a
// single file at index 0 gives SystemFile.
TimeLocaleChoice::Source RegionalSettings::sourceOf(int fileIndex) const
{
    return fileIndex == m_confFiles.size() - 1 ? TimeLocaleChoice::SystemFile
                                               : TimeLocaleChoice::UserFile;
}

void RegionalSettings::handleFileRead(int index, const QString &timeLocale, bool initial)
{
    // A first read that comes late, after the window has shown with the environment's settings,
    // is still only what the file said before any change.
    if (initial)
        m_choice.setInitial(sourceOf(index), timeLocale);
    else
        follow(sourceOf(index), timeLocale);
    emit localeFileRead(index);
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
