// SPDX-License-Identifier: MIT
#include "Environment.h"

#include <QtGlobal>

namespace startup {

EnvironmentSettings toolkitSettings()
{
    EnvironmentSettings settings;
    // The toolkit's own event loop rather than glib's, whose bookkeeping is a third of what an
    // idle tick costs. Nothing here needs glib: D-Bus and the file watcher run on either loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        settings.append(std::pair<QByteArray, QByteArray>("QT_NO_GLIB", "1"));
    settings.append(std::pair<QByteArray, QByteArray>("QT_ENABLE_HIGHDPI_SCALING", "0"));
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        settings.append(std::pair<QByteArray, QByteArray>(name, QByteArray()));
    return settings;
}

void setEnvironment(const EnvironmentSettings &settings)
{
    for (const auto &[name, value] : settings) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

} // namespace startup
