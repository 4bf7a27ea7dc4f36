/*
 * Places headings, positions and note paragraphs into the document's body tree in sheet order,
 * fitting each ordinal number's parts to the schema and to the declared breakdown. Each add call
 * fits the number, finds or creates the categories along its group path, then moves the shared
 * cursor (current body, its path, last item, open remark). Later paragraph and remark calls append
 * at that cursor. Entries are reached through pointers into deques of BodyEntry, which stay valid
 * as bodies grow. Each add call returns only its own warnings.
 */
#include "x83/BoQBuilder.h"

namespace x83 {

QStringList BoQBuilder::partsOf(const QString& ordinal)
{
    // Splitting never yields an empty list, so every caller gets at least one part. "01.02." gives
    // ["01","02"], while an empty inner part, as in "01..3", stays.
    QStringList parts = ordinal.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 1 && parts.back().trimmed().isEmpty())
        parts.removeLast();
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QString BoQBuilder::fittedPart(const QString& part)
{
    // Truncation comes before replacement, so "Ä1-b" becomes "_1_b" and a 20-character part keeps
    // its first 14.
    constexpr int kLongestPart = 14;
    QString fitted = part.left(kLongestPart);
    for (QChar& c : fitted) {
        const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!allowed)
            c = u'_';
    }
    // An empty part becomes "_", so a written RNoPart is never empty.
    return fitted.isEmpty() ? QStringLiteral("_") : fitted;
}

QStringList BoQBuilder::fittedParts(const QStringList& parts, const QString& ordinal, QStringList& warnings)
{
    QStringList fitted;
    for (const QString& part : parts)
        fitted << fittedPart(part);
    // The lists are compared whole, so one warning covers every changed part of the number.
    if (fitted != parts)
        warnings << QStringLiteral("Die Ordnungszahl „%1“ hat Stufen, die GAEB DA XML so nicht kennt (nur Ziffern, Buchstaben ohne "
                                   "Umlaute und „_“, höchstens 14 Zeichen); im Dokument steht „%2“.")
                        .arg(ordinal, fitted.join(QLatin1Char('.')));
    return fitted;
}

Category* BoQBuilder::categoryAt(const QStringList& path, bool& created)
{
    created = false;
    Category* category = nullptr;
    for (const QString& part : path) {
        // A null category stands for the top, so the first step searches the document body itself.
        Body& body = bodyOf(category);
        Category* found = nullptr;
        // The loop does not stop at a match; with two categories of the same part, the later one
        // is taken.
        for (const BodyEntry& entry : body.entries()) {
            if (entry.type == BodyEntry::Type::Category && entry.category->rnoPart == part)
                found = entry.category.get();
        }
        if (!found) {
            BodyEntry entry;
            entry.type = BodyEntry::Type::Category;
            entry.category = std::make_unique<Category>();
            entry.category->rnoPart = part;
            found = body.add(std::move(entry)).category.get();
            // This is set when any level is new and is never reset inside the loop, so it reports
            // whether the path needed any new category.
            created = true;
        }
        category = found;
    }
    // This is null only for an empty path, which leaves the caller at the document body.
    return category;
}

QStringList BoQBuilder::addHeading(const QString& ordinal, const QString& title)
{
    QStringList warnings;
    QStringList path = fittedParts(partsOf(ordinal), ordinal, warnings);
    const int levels = document_.breakdown.groupLevels();
    // With no group levels the heading has nowhere to go. The cursor stays as it was, so following
    // positions and notes keep their place.
    if (levels == 0) {
        warnings
            << QStringLiteral("Das Leistungsverzeichnis hat keine Gruppenstufen; die Überschrift „%1“ steht nicht im Dokument.").arg(title);
        return warnings;
    }
    if (path.size() > levels) {
        warnings << QStringLiteral("Die Ordnungszahl „%1“ hat mehr Stufen als die Gliederung (%2); gezählt sind die ersten %2.")
                        .arg(ordinal)
                        .arg(levels);
        // A shorter path is kept as is, so "01." in a two-level breakdown names the first-level
        // category.
        path = path.mid(0, levels);
    }
    bool created = false;
    Category* category = categoryAt(path, created);
    // A category made earlier by an item without a heading gets its title here; a second heading
    // for the same number does not overwrite it.
    if (category->label.isEmpty())
        category->label = title;
    currentBody_ = &category->body;
    currentPath_ = path;
    // After a heading, item paragraphs are dropped until an item comes, and note paragraphs open a
    // new remark in this category.
    currentRemark_ = nullptr;
    lastItem_ = nullptr;
    return warnings;
}

QStringList BoQBuilder::groupPathFor(const QStringList& parts, const QString& ordinal, QStringList& warnings) const
{
    const int levels = document_.breakdown.groupLevels();
    // With no group levels, any number takes this branch and yields an empty path, which puts the
    // item in the document body.
    if (parts.size() > levels)
        return parts.mid(0, levels);
    // Too few parts for the breakdown: a body holds either categories or
    // items, so the position goes where it stands in the sheet, into the
    // group open there (places without one are filled with zeros).
    QStringList path = currentPath_.mid(0, levels);
    for (qsizetype level = path.size(); level < levels; ++level)
        path << QString(document_.breakdown.levels[level].length, QLatin1Char('0'));
    warnings << QStringLiteral("Die Ordnungszahl „%1“ hat weniger Stufen als die Gliederung (%2 Gruppenstufen und die Position); "
                               "die Position steht in der Gruppe „%3“.")
                    .arg(ordinal)
                    .arg(levels)
                    .arg(path.join(QLatin1Char('.')));
    return path;
}

QStringList BoQBuilder::addItem(const QString& ordinal, Item item)
{
    QStringList warnings;
    const QStringList parts = fittedParts(partsOf(ordinal), ordinal, warnings);
    const QStringList path = groupPathFor(parts, ordinal, warnings);
    // The item's own parts: after its groups, or its last part alone when
    // it has too few.
    const QStringList own = parts.size() > path.size() ? parts.mid(path.size()) : QStringList{parts.back()};
    item.rnoPart = own.front();
    const QStringList rest = own.mid(1);
    if (!rest.isEmpty()) {
        // Example: with an index level, "01.02.0010.A" takes "A" as RNoIndex. A longer rest, or no
        // index level, gives "0010_A" and a warning.
        if (document_.breakdown.hasIndex() && rest.size() == 1 && rest.front().size() == 1) {
            item.rnoIndex = rest.front();
        } else {
            item.rnoPart += QLatin1Char('_') + rest.join(QLatin1Char('_'));
            warnings << QStringLiteral("Die Ordnungszahl „%1“ hat mehr Stufen als die Gliederung; die letzten sind mit „_“ an die "
                                       "Position gehängt.")
                            .arg(ordinal);
        }
    }
    // The part is fitted again because the appended rest can pass fourteen characters.
    item.rnoPart = fittedPart(item.rnoPart);
    bool created = false;
    Category* category = categoryAt(path, created);
    Body& body = bodyOf(category);
    // Only a level made here gets this warning; an existing path does not, even if it never had a
    // heading.
    if (created)
        warnings << QStringLiteral("Für die Gruppe „%1“ steht keine Überschrift im Blatt.").arg(path.join(QLatin1Char('.')));
    if (body.holdsCategories())
        warnings << QStringLiteral("Die Position „%1“ steht neben Untergruppen; GAEB DA XML erlaubt das nicht.").arg(ordinal);
    QStringList full = path;
    full << item.rnoPart;
    if (!item.rnoIndex.isEmpty())
        full << item.rnoIndex;
    // This is built from the fitted parts, so it can differ from the ordinal as written in the
    // sheet.
    lastItemOrdinal_ = full.join(QLatin1Char('.'));
    BodyEntry entry;
    entry.type = BodyEntry::Type::Item;
    entry.item = std::move(item);
    // It is held as a pointer into the deque entry; later additions to any body leave it valid.
    lastItem_ = &body.add(std::move(entry)).item;
    // The cursor moves to the item's body so that a following note lands right after this item.
    currentBody_ = &body;
    currentPath_ = path;
    currentRemark_ = nullptr;
    return warnings;
}

void BoQBuilder::addItemParagraph(const QString& text)
{
    // Text rows after a note that follows a position continue the note, as
    // they do in the request file of GAEB 90.
    if (currentRemark_)
        currentRemark_->paragraphs << text;
    else if (lastItem_)
        lastItem_->detail << text;
}

void BoQBuilder::startRemark()
{
    // Before any heading or item, the note goes to the top of the document body.
    Body& body = currentBody_ ? *currentBody_ : document_.body;
    BodyEntry entry;
    entry.type = BodyEntry::Type::Remark;
    // Only the remark becomes current; lastItem_ stays set, but item paragraphs now go to this
    // note.
    currentRemark_ = &body.add(std::move(entry)).remark;
}

void BoQBuilder::addRemarkParagraph(const QString& text)
{
    // The remark is opened lazily, so a run of note rows becomes one remark until a heading or
    // item clears currentRemark_.
    if (!currentRemark_)
        startRemark();
    currentRemark_->paragraphs << text;
}

} // namespace x83
