// SPDX-License-Identifier: MIT
// From the contents of a locale.conf file, or a locale service's list of assignments (the input
// cut at NUL bytes), to the time locale it names: whatever the input, the name is one that could
// be a locale's, it came from the input, and nothing crashes.
#include "regional/LocaleNames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkName(const QString &name, const QByteArray &input)
{
    if (name.isEmpty())
        return;
    const QByteArray bytes = name.toUtf8();
    check(bytes.size() <= 255 && input.contains(bytes));
    for (const char c : bytes)
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '/' && c != '"');
    regional::localeNamed(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkName(regional::timeLocaleNameInConf(input), input);
    QStringList assignments;
    for (const QByteArray &part : input.split('\0'))
        assignments.append(QString::fromUtf8(part));
    const QString announced = regional::timeLocaleNameInAssignments(assignments);
    if (!announced.isEmpty())
        check(announced.toUtf8().size() <= 255 && !announced.contains(u'\n'));
    return 0;
}
