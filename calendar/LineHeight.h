// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QString;

namespace calendar {

// The height of a line of the text in the font: the font's own line height, grown by as much as
// the faces that stand in for it, for the scripts it lacks, reach above or below its own. Where
// the font draws the whole text, its own line height.
int lineHeightOf(const QFont &font, const QString &text);

} // namespace calendar
