#pragma once
// The state of the conversion run, held by the session it belongs to.

#include "d83/ClassicOrdinals.h"
#include "d83/D83File.h"

#include <QString>

namespace d83 {

struct RunState {
    int record_number = 0;
    int position_count = 0;
    int headline_rows = 0;
    int csv_row = 0;
    int error_type = 0;
    bool run_active = false;
    bool note_pending = true;
    bool in_position = false;
    QByteArray row_text; // converted (code page 850) text being broken into record-26 lines
    QString first_oz;
    QString first_group_oz;
    QString first_group_title;
    QString group_oz;
    QString group_title;
    QString open_group_oz;
    QString position_oz;
    // The group title uncut (a longer one is cut to the record's field
    // with a finding) and the sheet row it came from.
    QString first_group_title_full;
    int first_group_sheet_row = 0;
    QString group_title_full;
    int group_sheet_row = 0;
    // The classic layout's OZ mask and how its numbers are written; set
    // before the header (the first position's mask until then).
    ClassicOrdinals ordinals;
    D83File d83_file;

    // What a new run starts from (the output file is left alone).
    void resetForRun();
};

} // namespace d83
