// SPDX-License-Identifier: MIT
// Decoding the built-in picture: decode_bench FILE COUNT prints the median microseconds a decode.
#include "picture/JpegDecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Reads the whole file into memory once, so that each timed pass covers decodeJpeg alone, and
// keeps one time per pass. A null image ends the run with 1 before anything is printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray stream = file.readAll();
    std::vector<double> times;
    for (int i = 0; i < std::atoi(argv[2]); ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = picture::decodeJpeg(stream);
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (image.isNull())
            return 1;
    }
    std::sort(times.begin(), times.end());
    // With an even count this is the upper of the two middle times: of 4, the third.
    std::printf("%.1f\n", times.empty() ? 0.0 : times[times.size() / 2]);
    return 0;
}
