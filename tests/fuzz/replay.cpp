// SPDX-License-Identifier: MIT
// Runs a fuzz target over every file of the corpus folders given, so that what the fuzzer once
// found stays a regression case in the ordinary test run. A case fails when its file cannot be
// read, when the target returns what libFuzzer treats as an error (anything but 0 and -1) or when
// an exception escapes it; a crash ends the run.
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// Whether the target took the case as libFuzzer would without reporting an error.
bool runCase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    try {
        const int result = LLVMFuzzerTestOneInput(
            reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        if (result == 0 || result == -1)
            return true;
        std::fprintf(stderr, "%s: the target returned %d\n", qPrintable(path), result);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: exception escaped: %s\n", qPrintable(path), e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: exception escaped\n", qPrintable(path));
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    int passed = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator files(QString::fromLocal8Bit(argv[i]), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            ++(runCase(files.next()) ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return passed > 0 && failed == 0 ? 0 : 1;
}
