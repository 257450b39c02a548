// SPDX-License-Identifier: MIT
#include "Accessibility.h"

#include "ApplicationTitle.h"
#include "Form.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>

#include <mutex>

namespace platform {

namespace {

constexpr char roleProperty[] = "platformAccessibleRole";

// The window is named by its title, which a reader fetches when it needs it ("where am I", the
// window-title command). Readers present name changes only of the object they are on, never of
// the window around it, so the announcement of each new title is not read out while the user is
// in a control.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
        // The toolkit announces a new title itself from Qt 6.8 on; one announcement a change is
        // enough.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        m_titleChanged = QObject::connect(form, &QWidget::windowTitleChanged, form, [form] {
            if (!QAccessible::isActive())
                return;
            QAccessibleEvent event(form, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
#endif
    }
    ~FormAccessible() override
    {
        QObject::disconnect(m_titleChanged);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle().trimmed();
        return QAccessibleWidget::text(t);
    }

private:
    QMetaObject::Connection m_titleChanged;
};

// The task-bar entry shows the application title; a reader names the application the same way,
// whatever name the program was started by.
class ApplicationAccessible : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return applicationTitle();
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (object == QCoreApplication::instance())
        return new ApplicationAccessible;
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(Form::staticMetaObject.className()))
        return new FormAccessible(widget);
    if (const QVariant role = widget->property(roleProperty); role.isValid())
        return new QAccessibleWidget(widget, role.value<QAccessible::Role>());
    return nullptr;
}

} // namespace

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static std::mutex mutex;
    static QList<QAccessible::InterfaceFactory> installed;
    const std::lock_guard lock(mutex);
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

void installAccessibleInterfaces()
{
    installAccessibleFactory(accessibleInterface);
}

void setAccessibleRole(QWidget *control, QAccessible::Role role)
{
    installAccessibleInterfaces();
    control->setProperty(roleProperty, QVariant::fromValue(role));
    // An interface the toolkit has made already is dropped, so that the next one has the role.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(control);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform
