#pragma once
// The cell styles and number styles of an OpenDocument spreadsheet, reduced
// to what reading a cell needs: whether its number style shows a number, a
// date or a time. Each number style is written as the equivalent format
// code of the .xlsx world and classified by the same function, so that a
// style means the same in both kinds of workbook.

#include "excel/NumberFormat.h"
#include "excel/XmlScanner.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace excel {

class OdsStyles {
public:
    // Reads the styles inside <office:styles> or <office:automatic-styles>;
    // called on its start element, returns after its end. Later styles of
    // the same name replace earlier ones.
    void readContainer(XmlScanner& scanner);

    // What the number style of the named cell style (or of the style it
    // inherits from) shows; nothing when no number style applies.
    std::optional<NumberFormatKind> kindOf(std::string_view cellStyle) const;

    // Whether the named table style hides its table (table:display="false").
    bool hidesTable(std::string_view tableStyle) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    template <typename T> using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    struct CellStyle {
        std::string dataStyle;
        std::string parent;
    };

    void readDataStyle(XmlScanner& scanner, std::string_view element);

    Map<NumberFormatKind> dataStyles_;
    Map<CellStyle> cellStyles_;
    std::unordered_set<std::string, Hash, std::equal_to<>> hiddenTableStyles_;
};

// The format code of the .xlsx world that a number style element
// (number:number-style, number:date-style, ...) stands for, from its
// children; called on the style's start element, returns after its end.
QString readOdsNumberStyleCode(XmlScanner& scanner);

} // namespace excel
