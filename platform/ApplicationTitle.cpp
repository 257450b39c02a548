// SPDX-License-Identifier: MIT
#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace platform {

QString applicationTitle(const QString &programPath)
{
    // Without a slash lastIndexOf() gives -1, so the whole path is the name.
    QString name = programPath.mid(programPath.lastIndexOf(u'/') + 1);
    // The first dot counts: "/opt/MyTool.x.y" ends as "Mytool", and ".tool" ends empty.
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    return applicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace platform
