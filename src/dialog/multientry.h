// Multi-entry tables: a dialog that edits a small table of values. The table
// shows one line per row, the row's caption on the left and its value at the
// right edge; choosing a row opens that row's own input item (an edit field
// or a pick list) in a window of its own. The values live in a rows module of
// the current definition file, one line per row, so the table keeps them from
// one run to the next.
//
// The dialog module: item 1 a multientry item whose label names the rows
// module; any ordinary items; then the first external item, whose window is
// the table; after it row items and external items alternate, and the module
// ends with an external item.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Runs multi-entry module `name` of the current definition file. The
// window's row, col and style become the dialog's; `colour` is the colour
// base. Returns 0 when the module is missing, else the key that ended the
// dialog (27, 10, 2 or 3; 0 for an exit item). The rows module is created in
// front of the file when it is missing, and written back at the end whatever
// key ended the dialog.
i16 runmultientry(WindowRec& window, const bstr& name, i16& colour);

}  // namespace cdfkit
