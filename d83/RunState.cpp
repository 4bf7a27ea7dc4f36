/*
 * Leaves record_number, headline_rows, the OZ and title fields, row_text and d83_file untouched.
 */
#include "d83/RunState.h"

namespace d83 {

void RunState::resetForRun()
{
    csv_row = 0;
    position_count = 0;
    error_type = 0;
    note_pending = true;
    in_position = false;
    ordinals = ClassicOrdinals();
}

} // namespace d83
