/*
 * Each run event is passed to one or more d83 record writers, which share `ctx_` and its RunState,
 * whose `record_number` the header sets and the first group adjusts.
 */
#include "conversion/D83Output.h"

#include "d83/GroupRecords.h"
#include "d83/HeaderRecords.h"
#include "d83/PositionRecords.h"
#include "d83/TextRecords.h"

namespace conversion {

void D83Output::header()
{
    d83::RunState& st = ctx_.state;
    d83::create0csv(ctx_);
    d83::create1csv(ctx_);
    d83::create2csv(ctx_);
    d83::create3csv(ctx_);
    // Numbering continues from 5, whatever the four header writers left in the count.
    st.record_number = 5;
}

void D83Output::leadingNoteStart()
{
    d83::create20csv(ctx_);
}

void D83Output::leadingNoteRow(const QString& columnB)
{
    d83::writeRowText(ctx_, columnB);
}

void D83Output::firstGroup()
{
    // The first-group step advances the number before it writes.
    --ctx_.state.record_number;
    d83::create11csv(ctx_);
}

void D83Output::noteRun(bool startsNote)
{
    if (startsNote)
        d83::create20csv(ctx_);
    d83::create26hinwcsv(ctx_);
}

void D83Output::heading()
{
    d83::create11csv(ctx_);
}

void D83Output::position()
{
    d83::create21csv(ctx_);
}

void D83Output::positionTexts()
{
    d83::create26csv(ctx_);
}

void D83Output::trailer()
{
    d83::create11csv(ctx_);
    d83::create99csv(ctx_);
    // The file is finished only after the closing group and the 99 record have been written.
    ctx_.state.d83_file.finish();
}

} // namespace conversion
