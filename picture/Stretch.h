// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace picture {

// The source column (or row) that destination column (or row) d of a stretch from sourceLength to
// destinationLength takes: the one under the destination pixel's centre. Shrinking drops columns
// and never repeats one.
int nearestSource(int d, int sourceLength, int destinationLength);

// The image stretched to the size by nearest-neighbour sampling: each destination pixel takes the
// colour of one source pixel, and no colours are averaged. An indexed image keeps its palette.
// Throws std::runtime_error when the stretched image cannot be allocated.
QImage stretchNearest(const QImage &source, const QSize &size);

} // namespace picture
