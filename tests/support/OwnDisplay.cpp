// SPDX-License-Identifier: MIT
#include "OwnDisplay.h"

#include "xsession/Processes.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {
// Runs this same program again as a child with a density and screen size as arguments, and carries
// its figures back as one line of JSON on standard output.
const char option[] = "--measure-on-display";
} // namespace

QJsonObject measuredOnOwnDisplay(int dpi, const QSize &screen)
{
    const QString out = run({QCoreApplication::applicationFilePath(), QString::fromLatin1(option),
                             QString::number(dpi), QString::number(screen.width()),
                             QString::number(screen.height())},
                            60000);
    // The figures are the last line; the toolkit may have written warnings before it.
    const QString last = out.trimmed().section(u'\n', -1);
    // Output that is not a JSON object ends up as an empty one.
    return QJsonDocument::fromJson(last.toUtf8()).object();
}

std::optional<XSession::Options> ownDisplayRequested(int argc, char **argv)
{
    if (argc != 5 || std::strcmp(argv[1], option) != 0)
        return std::nullopt;
    XSession::Options options;
    options.dpi = std::atoi(argv[2]);
    options.screen = QSize(std::atoi(argv[3]), std::atoi(argv[4]));
    return options;
}

void printFigures(const QJsonObject &figures)
{
    // The leading newline ends any unfinished line, and compact JSON has no line breaks, so the
    // figures stay whole on the last line.
    std::printf("\n%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace testsupport
