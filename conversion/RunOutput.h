#pragma once
// What a run produces, told event by event: the run classifies the rows and
// decides what each becomes; an output turns that into its format. The
// events read the row at hand from the writer context and move csv_row as
// the GAEB 90 writers do, so that the walk goes on from the same row.

#include <QString>

namespace conversion {

class RunOutput {
public:
    virtual ~RunOutput() = default;
    virtual void header() = 0;
    // The note block above the first position: its start, then each row's
    // text (column B) as it stands.
    virtual void leadingNoteStart() = 0;
    virtual void leadingNoteRow(const QString& columnB) = 0;
    // The group found above the first position.
    virtual void firstGroup() = 0;
    // The run of note rows at csv_row; `startsNote` when the note begins here.
    virtual void noteRun(bool startsNote) = 0;
    // The heading row at csv_row.
    virtual void heading() = 0;
    // The position row at csv_row.
    virtual void position() = 0;
    // The run of a position's text rows at csv_row.
    virtual void positionTexts() = 0;
    // Closes the document and puts it under the chosen name.
    virtual void trailer() = 0;
};

} // namespace conversion
