/*
 * Turns the content of one <text:p> into cell text through a Paragraph that appends each piece to
 * the caller's string and charges its bytes to the shared budget. appendOdsParagraph walks the
 * paragraph's content and maps space, tab and line-break elements to characters. It skips notes,
 * annotations and ruby text, and enters every other element so that its text reaches
 * Paragraph::text. One Paragraph serves all text callbacks of a paragraph, so its white-space
 * state carries across element boundaries.
 */
#include "excel/OdsParagraph.h"

#include "excel/LoadFailure.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace excel {
namespace {

// More blanks than a cell can hold: a larger count (a file that would
// blow a few bytes up into gigabytes of blanks) refuses the workbook.
constexpr long long kMaxBlanks = 32767;

// A count beyond what a number holds.
constexpr long long kTooManyBlanks = std::numeric_limits<long long>::max();

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Paragraph {
public:
    Paragraph(std::string& out, long long& budget) : out_(out), budget_(budget) {}

    // Example: "a " and then, inside a span, "  b" give "a b": the first call appends the blank
    // and marks it collapsed, and the second finds collapsed_ set and adds none. A trailing run
    // still ends in one blank.
    void text(std::string_view text)
    {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = begin;
            while (end < text.size() && !isSpace(text[end]))
                ++end;
            append(text.substr(begin, end - begin));
            if (end == text.size())
                break;
            // A run of white space in the markup is one blank, none at the start.
            while (end < text.size() && isSpace(text[end]))
                ++end;
            if (started_ && !collapsed_) {
                append(" ");
                collapsed_ = true;
            }
            begin = end;
        }
    }

    void blanks(long long count)
    {
        if (count > kMaxBlanks)
            throw LoadFailure(LoadFailure::Reason::TooLarge,
                              QStringLiteral("Eine Zelle enthält eine Folge von %1 Leerzeichen; eine Zelle fasst höchstens %2 Zeichen.")
                                  .arg(count == kTooManyBlanks ? QStringLiteral("mehr als 9223372036854775807") : QString::number(count))
                                  .arg(kMaxBlanks));
        // A zero or negative count (c="0", c="-3") still yields one blank.
        append(std::string(std::size_t(std::max(count, 1LL)), ' '));
    }
    void character(char c) { append(std::string_view(&c, 1)); }

private:
    void append(std::string_view piece)
    {
        if (piece.empty())
            return;
        // The budget is lowered before the check, so on failure it is left negative and nothing of
        // the piece reaches out_.
        budget_ -= static_cast<long long>(piece.size());
        if (budget_ < 0)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viel Text."));
        out_.append(piece);
        started_ = true;
        collapsed_ = false;
    }

    std::string& out_;
    long long& budget_;
    // Becomes true with the first non-empty append, including blanks and tabs; white space before
    // that is dropped.
    bool started_ = false;
    // True only right after a collapsed blank; any later append clears it, so white space after
    // <text:s> adds one more blank.
    bool collapsed_ = false;
};

long long blankCount(const XmlScanner& scanner)
{
    const std::string_view c = scanner.attribute("c");
    if (c.empty())
        return 1;
    long long count = 1;
    const auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), count);
    if (ec == std::errc::result_out_of_range)
        return kTooManyBlanks;
    // A value with trailing junk or no digits ("3x", "x") counts as one blank.
    return ec == std::errc() && ptr == c.data() + c.size() ? count : 1;
}

} // namespace

void appendOdsParagraph(XmlScanner& scanner, std::string& out, long long& budget)
{
    Paragraph paragraph(out, budget);
    scanner.walkContent(
        [&](std::string_view name) {
            if (name == "s") {
                paragraph.blanks(blankCount(scanner));
            } else if (name == "tab") {
                paragraph.character('\t');
            } else if (name == "line-break") {
                paragraph.character('\n');
            } else if (name != "note" && name != "annotation" && name != "ruby-text") {
                return XmlScanner::Child::Entered; // spans, links, fields: their text counts
            }
            scanner.skipElement();
            return XmlScanner::Child::Consumed;
        },
        [&paragraph](std::string_view text, int) { paragraph.text(text); });
}

} // namespace excel
