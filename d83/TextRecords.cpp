#include "d83/TextRecords.h"

#include "d83/Fields.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "platform/Errors.h"

namespace d83 {
namespace {

constexpr int kLineWidth = 55;
// Attempts at writing one piece before the rest of its text is given up.
constexpr int kAttemptsPerPiece = 3;

// Words that mark a row as a heading or a kind code rather than long text.
const char* const kSkipWords[] = {"NNN", "NEN", "NMN", "ANN", "GNN", "NNL", "LV-Gruppe", "LV-Bereich", "Unterbereich"};

void writeRecord20(WriterContext& ctx)
{
    RunState& st = ctx.state;
    RecordLine("20").blanks(72).writeTo(ctx.output, st.record_number);
    ++st.record_number;
}

void writeTextLine(WriterContext& ctx, const QByteArray& piece)
{
    RunState& st = ctx.state;
    RecordLine("26").blanks(3).add(piece.leftJustified(kLineWidth, ' ')).blanks(14).writeTo(ctx.output, st.record_number);
    ++st.record_number;
}

// Walks the rows from csv_row on while `belongs` holds, at most to the row
// numbered rowCount(); csv_row ends on the last row consumed.
template <typename Belongs, typename Handle> void consumeRun(WriterContext& ctx, Belongs belongs, Handle handle)
{
    RunState& st = ctx.state;
    const int start = st.csv_row;
    const int last = ctx.rows.rowCount();
    for (int row = start; row <= last; ++row) {
        const QString a = ctx.rows.cell(0, row);
        const QString c = ctx.rows.cell(2, row);
        if (!belongs(a, c))
            break;
        st.csv_row = row;
        handle(ctx.rows.cell(1, row));
        ctx.feedback.showRow(row);
    }
}

} // namespace

void writeRowText(WriterContext& ctx, const QString& columnB)
{
    RunState& st = ctx.state;
    st.row_text.clear();
    const QString text = trimControls(columnB);
    if (text.isEmpty())
        return;
    reportMissingCharacters(ctx, text, QStringLiteral("26"), st.record_number);
    st.row_text = ANSI2ASCII(text);
    LangText26(ctx, st.row_text);
}

bool isLongTextSkipped(const QString& text)
{
    for (const char* word : kSkipWords) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isNoteMarker(const QString& columnA)
{
    return asciiUpper(columnA) == QLatin1String("H");
}

void create20csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.note_pending = false;
    writeRecord20(ctx);
}

void create26hinwcsv(WriterContext& ctx)
{
    consumeRun(
        ctx, [](const QString& a, const QString& c) { return isNoteMarker(a) && c.isEmpty(); },
        [&ctx](const QString& b) { writeRowText(ctx, b); });
}

void create26csv(WriterContext& ctx)
{
    consumeRun(
        ctx, [](const QString& a, const QString& c) { return a.isEmpty() && c.isEmpty(); },
        [&ctx](const QString& b) {
            if (isLongTextSkipped(trimControls(b))) {
                ctx.state.row_text.clear();
                return;
            }
            writeRowText(ctx, b);
        });
}

void LangText26(WriterContext& ctx, const QByteArray& textzeile0)
{
    try {
        QByteArray rest = trimControls(textzeile0);
        int failedAttempts = 0;
        while (rest.size() > kLineWidth) {
            try {
                const qsizetype blank = rest.lastIndexOf(' ', kLineWidth - 1);
                // Without a blank in reach, the word is cut at the line width.
                const qsizetype taken = blank >= 0 ? blank + 1 : kLineWidth;
                const QByteArray piece = trimControls(rest.left(taken));
                if (!piece.isEmpty()) {
                    writeTextLine(ctx, piece);
                    ctx.feedback.serviceEvents();
                }
                rest.remove(0, taken);
                failedAttempts = 0;
            } catch (const platform::EInOutError&) {
                throw; // the file takes no more lines: see below
            } catch (const std::exception& e) {
                if (failedAttempts == 0)
                    ctx.feedback.showMessage(platform::report(QStringLiteral("Langtext > 55"), e));
                if (++failedAttempts >= kAttemptsPerPiece)
                    return;
            }
        }
        if (!rest.isEmpty()) {
            try {
                const QByteArray piece = trimControls(rest);
                if (!piece.isEmpty())
                    writeTextLine(ctx, piece);
            } catch (const platform::EInOutError&) {
                throw;
            } catch (const std::exception& e) {
                ctx.feedback.showMessage(platform::report(QStringLiteral("Langtext < 55"), e));
            }
        }
    } catch (const platform::EInOutError&) {
        // A failed write of the request file (a full disk) ends the run
        // through the row's writer with one message; reported here and
        // gone on from, it came again for every further text row.
        throw;
    } catch (const std::exception& e) {
        ctx.feedback.showMessage(platform::report(QStringLiteral("Langtextverarbeitung"), e));
    }
}

} // namespace d83
