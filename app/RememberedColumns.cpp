/*
 * Stores column mappings as an INI array under kGroup in the settings file, newest first, and
 * finds them again by a sheet's heading texts. Both the lookup and the store read the whole array
 * through readStored. rememberColumns rewrites the array in full after dropping any entry with the
 * same texts and row and putting the new one in front, so the first fitting entry the lookup meets
 * is the newest. Each entry's letters are kept in kAllMeanings order and written under each
 * meaning's own key.
 */
#include "app/RememberedColumns.h"

#include "app/RecentFolders.h"
#include "sheet/ColumnLetters.h"
#include "sheet/ColumnMeaning.h"

#include <QSettings>

#include <vector>

namespace wizard {
namespace {

// Keys inside each array entry; each meaning's letters sit beside them under meaningKey.
const QString kGroup = QStringLiteral("columns");
const QString kHeadings = QStringLiteral("headings");
const QString kRow = QStringLiteral("row");
// The most sheets remembered; the oldest goes first.
constexpr qsizetype kMostRemembered = 50;

// One array entry as read back; a missing row key reads as 0, which the lookup skips.
struct Stored {
    QStringList headings;
    int row = 0;
    // Per meaning its column letters, empty where the sheet has none.
    std::vector<QString> letters;
};

std::vector<Stored> readStored(QSettings& settings)
{
    std::vector<Stored> stored;
    // beginReadArray gives 0 when the group is absent, so a fresh settings file yields an empty
    // list.
    const int size = settings.beginReadArray(kGroup);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        Stored entry;
        entry.headings = settings.value(kHeadings).toStringList();
        entry.row = settings.value(kRow).toInt();
        // A meaning without a stored key reads as an empty string, so letters always holds one
        // slot per meaning, in the same order the writer indexes by m.
        for (sheet::ColumnMeaning meaning : sheet::kAllMeanings)
            entry.letters.push_back(settings.value(sheet::meaningKey(meaning)).toString());
        stored.push_back(std::move(entry));
    }
    settings.endArray();
    return stored;
}

// The mapping an entry describes; nothing where it lacks the ordinal number
// or a text, or names a column that is no column.
std::optional<sheet::ColumnMapping> mappingOf(const Stored& entry)
{
    sheet::ColumnMapping mapping;
    mapping.origin = sheet::ColumnMapping::Origin::Given;
    mapping.headingRow = entry.row;
    mapping.headingTexts = entry.headings;
    // Both bounds keep the index inside kAllMeanings and inside letters.
    for (size_t i = 0; i < sheet::kAllMeanings.size() && i < entry.letters.size(); ++i) {
        if (entry.letters[i].isEmpty())
            continue;
        // columnFromLetters gives 0 for letters that name no column; one such entry discards the
        // whole mapping rather than leaving just that meaning unset.
        const int column = sheet::columnFromLetters(entry.letters[i]);
        if (column == 0)
            return std::nullopt;
        mapping.set(sheet::kAllMeanings[i], column);
    }
    // A usable mapping needs the ordinal column and at least one text column; letters for Ordinal
    // and LongText alone still pass.
    const bool hasText = mapping.column(sheet::ColumnMeaning::ShortText) != 0 || mapping.column(sheet::ColumnMeaning::LongText) != 0;
    if (mapping.column(sheet::ColumnMeaning::Ordinal) == 0 || !hasText)
        return std::nullopt;
    return mapping;
}

} // namespace

std::optional<sheet::ColumnMapping> rememberedColumns(const sheet::CellSource& sheet)
{
    // Opened afresh on each call, so it sees what rememberColumns last synced.
    QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    for (const Stored& entry : readStored(settings)) {
        // Entries without a positive row or without texts are passed over.
        if (entry.row <= 0 || entry.headings.isEmpty())
            continue;
        // The texts must match in count and order; a difference in one cell rejects the entry. An
        // entry that matches but fails mappingOf lets the search go on to older entries.
        if (sheet::headingTextsOf(sheet, entry.row) != entry.headings)
            continue;
        if (std::optional<sheet::ColumnMapping> mapping = mappingOf(entry))
            return mapping;
    }
    return std::nullopt;
}

void rememberColumns(const sheet::ColumnMapping& mapping)
{
    // Applies the lookup's skip rule here too, so nothing is stored that could never be found.
    if (mapping.headingRow <= 0 || mapping.headingTexts.isEmpty())
        return;
    QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    std::vector<Stored> stored = readStored(settings);
    Stored entry;
    entry.headings = mapping.headingTexts;
    entry.row = mapping.headingRow;
    // Unset meanings (column 0) are kept as empty strings so the vector stays aligned with
    // kAllMeanings.
    for (sheet::ColumnMeaning meaning : sheet::kAllMeanings)
        entry.letters.push_back(mapping.column(meaning) != 0 ? sheet::columnLetters(mapping.column(meaning)) : QString());
    // Same texts in the same row count as the same sheet, so the older entry is dropped and the
    // new one is the only one for them.
    std::erase_if(stored, [&](const Stored& old) { return old.headings == entry.headings && old.row == entry.row; });
    stored.insert(stored.begin(), std::move(entry));
    // With 50 entries already stored, adding a new sheet drops the oldest one from the back.
    if (qsizetype(stored.size()) > kMostRemembered)
        stored.resize(size_t(kMostRemembered));

    // The group is removed before writing, so keys of meanings that are now empty, and entries
    // beyond the new size, do not survive from the previous array.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, int(stored.size()));
    for (size_t i = 0; i < stored.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue(kHeadings, stored[i].headings);
        settings.setValue(kRow, stored[i].row);
        for (size_t m = 0; m < sheet::kAllMeanings.size(); ++m) {
            if (!stored[i].letters[m].isEmpty())
                settings.setValue(sheet::meaningKey(sheet::kAllMeanings[m]), stored[i].letters[m]);
        }
    }
    settings.endArray();
    // Writes the file now; its status is not checked.
    settings.sync();
}

} // namespace wizard
