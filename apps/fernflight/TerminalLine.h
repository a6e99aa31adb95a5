#pragma once

#include <string>
#include <string_view>

namespace app {

/// The columns of the terminal on stdout: its window size, else $COLUMNS, else 80.
int terminalColumns();

/// `line` fitted to one row of a terminal `columns` wide, so that rewriting it in place never
/// wraps: the last column stays free, and a longer line is cut at a space and ends in "…". A
/// character counts as one column, and a cut never falls inside one.
std::string fitToColumns(std::string_view line, int columns);

}  // namespace app
