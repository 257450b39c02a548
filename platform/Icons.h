// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QStringView>

#include <initializer_list>

namespace platform {

// An icon made of built-in image files, each read by the reader its name's suffix names. The
// toolkit would otherwise load every image plugin installed to ask whether it reads the file.
QIcon iconFromFiles(std::initializer_list<QStringView> paths);

} // namespace platform
