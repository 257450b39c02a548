// SPDX-License-Identifier: MIT
// From the contents of a locale.conf file, whole or cut at a bound, or a locale service's list of
// assignments (the input cut at NUL bytes), to the time locale it names: whatever the input, the
// name is one that could be a locale's, made of the input's own characters, and nothing crashes.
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
    check(bytes.size() <= 255);
    // Quotes and escapes join pieces of the input, so only its characters are sure to be there.
    for (const char c : bytes)
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '/' && c != '"'
              && c != '\'' && c != '\\' && input.contains(c));
    regional::localeNamed(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString whole = regional::timeLocaleNameInConf(input);
    checkName(whole, input);
    // Nothing after a NUL byte counts.
    if (!input.contains('\0'))
        check(regional::timeLocaleNameInConf(input + QByteArray("\0LC_TIME=fi_FI\n", 15)) == whole);
    // Cut near its end, at a bound the first byte chooses: an entry the bound cuts is never
    // taken, so one without a line break before the bound names nothing.
    if (!input.isEmpty()) {
        const qsizetype bound = std::max<qsizetype>(
            0, input.size() - 1 - static_cast<unsigned char>(input.front()) % 16);
        const QString cut = regional::timeLocaleNameInConf(input, bound);
        checkName(cut, input);
        const QByteArray kept = input.first(bound);
        if (!kept.contains('\n') && !kept.contains('\r') && !kept.contains('\0'))
            check(cut.isEmpty());
    }
    QStringList assignments;
    for (const QByteArray &part : input.split('\0'))
        assignments.append(QString::fromUtf8(part));
    const QString announced = regional::timeLocaleNameInAssignments(assignments);
    if (!announced.isEmpty())
        check(announced.toUtf8().size() <= 255 && !announced.contains(u'\n'));
    return 0;
}
