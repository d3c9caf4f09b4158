#pragma once

#include <QString>

namespace kobanza {

class Dialogs;
struct SgfRecord;

struct SgfSave {
    bool saved = false;
    bool cancelled = false;
    QString path;
    QString error; // why the file could not be written, for the user
};

// Asks where to save ("*.sgf"; SGF files or all files; the dialog asks
// before replacing a file) and writes the record there whole, adding
// ".sgf" to a name without a suffix. A cancelled dialog saves nothing.
SgfSave SaveSgfAs(Dialogs &dialogs, const SgfRecord &record);

} // namespace kobanza
