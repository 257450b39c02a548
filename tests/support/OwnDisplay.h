// SPDX-License-Identifier: MIT
#pragma once

#include "xsession/XSession.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QTest>

#include <optional>

namespace testsupport {

// A density is fixed for a process once its application object exists, so a table row that needs
// a display of its own runs this test program again, with --measure-on-display DPI WIDTH HEIGHT:
// that run starts a session of the density and screen size, calls the program's measure function
// in it and prints the figures it returns. Returns them, or an empty object when the run failed.
QJsonObject measuredOnOwnDisplay(int dpi, const QSize &screen);

// The session such a run asks for; nothing in an ordinary run.
std::optional<XSession::Options> ownDisplayRequested(int argc, char **argv);
// Prints the figures for the run that asked for them.
void printFigures(const QJsonObject &figures);

inline QJsonArray toJson(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}
inline QRect rectFromJson(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

} // namespace testsupport

// XSESSION_TEST_MAIN, for a test program whose rows also measure on displays of their own with
// measure(), a function returning a QJsonObject.
#define XSESSION_TEST_MAIN_MEASURING(TestClass, measure, ...)                                      \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        const auto own = testsupport::ownDisplayRequested(argc, argv);                             \
        testsupport::XSession session(own.value_or(testsupport::XSession::Options{__VA_ARGS__}));  \
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");                                                 \
        QApplication app(argc, argv);                                                              \
        if (own) {                                                                                 \
            testsupport::printFigures(measure());                                                  \
            return 0;                                                                              \
        }                                                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
