// SPDX-License-Identifier: MIT
// Saves what the display shows as a PNG file: screenshot FILE
#include "Screen.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot FILE\n");
        return 2;
    }
    return testsupport::grabScreen().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
