#pragma once
// Builds the tree of a document's bill of quantities in the order of the
// sheet: headings become categories, positions items, notes remarks, each
// placed by its ordinal number's parts and the declared breakdown.

#include "x83/Document.h"

#include <QString>
#include <QStringList>

namespace x83 {

class BoQBuilder {
public:
    explicit BoQBuilder(Document& document) : document_(document) {}

    // A heading with its ordinal number ("01.", "01.02"); a category met
    // before only takes the title when it has none. Returns warnings.
    QStringList addHeading(const QString& ordinal, const QString& title);
    // A position; the categories its number names are made where missing.
    // Returns warnings.
    QStringList addItem(const QString& ordinal, Item item);
    // A paragraph of the long text of the last item.
    void addItemParagraph(const QString& text);
    // A new remark where the sheet stands (after the last item, or at the
    // start of the last heading's category, or at the top).
    void startRemark();
    // A paragraph of the current remark (a new one when there is none).
    void addRemarkParagraph(const QString& text);

    // The full ordinal number of the last item: the parts joined by ".".
    QString lastItemOrdinal() const { return lastItemOrdinal_; }

    // The parts of an ordinal number: split at points, an empty last part
    // (a trailing point) dropped, blanks around each part removed.
    static QStringList partsOf(const QString& ordinal);
    // A part as the schema takes it: digits, ASCII letters and "_", one to
    // fourteen of them; other characters become "_".
    static QString fittedPart(const QString& part);

private:
    // The categories an item's number places it in; warns when the number
    // has too few parts.
    QStringList groupPathFor(const QStringList& parts, const QString& ordinal, QStringList& warnings) const;
    static QStringList fittedParts(const QStringList& parts, const QString& ordinal, QStringList& warnings);
    Category* categoryAt(const QStringList& path, bool& created);
    Body& bodyOf(Category* category) { return category ? category->body : document_.body; }

    Document& document_;
    Body* currentBody_ = nullptr;
    QStringList currentPath_; // the numbers of the categories of currentBody_
    Item* lastItem_ = nullptr;
    Remark* currentRemark_ = nullptr;
    QString lastItemOrdinal_;
};

} // namespace x83
