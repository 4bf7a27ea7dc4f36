/*
 * Writes a column collection as one JSON document, a "Class" name and a "Columns" array, each item
 * holding only its non-default values. Reading parses the document and checks the root and every
 * item strictly before any column is created. Then each item is applied through the column's
 * setters inside one BeginUpdate/EndUpdate pair. Bad input ends in EReadError, and a short write
 * in EInOutError.
 */
#include "grid/ColumnsWrapper.h"

#include "grid/Column.h"
#include "grid/FullGridColumns.h"
#include "grid/ReadError.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

#include <array>
#include <cmath>
#include <limits>

namespace {

const QString kClass = QStringLiteral("TColumnsWrapper");

// Each array is indexed by enum value: itemToJson looks names up by the value, and itemFromJson
// casts a found index back. Their order must therefore follow the order of the enum.
constexpr std::array<const char*, 3> kAlignments = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::array<const char*, 3> kButtonStyles = {"cbsAuto", "cbsEllipsis", "cbsNone"};
constexpr std::array<const char*, 3> kFormats = {"cfString", "cfNumber", "cfDate"};

// Returns the index of the name, or -1 for an unknown one. Readers cast the result only after
// checkItem has seen it at zero or above.
template <size_t N> int indexOfName(const std::array<const char*, N>& names, const QString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<int>(i);
    return -1;
}

[[noreturn]] void fail(const QString& what)
{
    throw gridstore::EReadError(QStringLiteral("Ungültige Spalteneinstellungen: %1").arg(what));
}

// A number without fraction in [low, high].
bool isWhole(const QJsonValue& value, double low, double high)
{
    if (!value.isDouble())
        return false;
    // JSON numbers arrive as doubles, so the floor test refuses 2.5, and the bounds keep for
    // example 3e9 out of an int field.
    const double v = value.toDouble();
    return v >= low && v <= high && v == std::floor(v);
}

QJsonObject fontToJson(const TFont& font)
{
    QJsonObject json;
    json["Name"] = font.Name();
    // A font sized in pixels keeps its pixels: its point size reads -1.
    if (font.PixelSize() > 0)
        json["PixelSize"] = font.PixelSize();
    else
        json["Size"] = font.SizeF();
    json["Bold"] = font.Bold();
    json["Italic"] = font.Italic();
    json["Color"] = font.Color().name();
    return json;
}

bool isFontValue(const QString& key, const QJsonValue& value)
{
    if (key == "Name")
        return value.isString();
    if (key == "Size") // a point size of 0 or less is skipped on reading
        return value.isDouble();
    // PixelSize must be a whole number of at least 1, matching what fontToJson writes.
    if (key == "PixelSize")
        return isWhole(value, 1, std::numeric_limits<int>::max());
    if (key == "Bold" || key == "Italic")
        return value.isBool();
    if (key == "Color")
        return value.isString() && QColor::isValidColorName(value.toString());
    return false;
}

void checkFont(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        fail(where + QStringLiteral(": Schrift erwartet"));
    const QJsonObject json = value.toObject();
    // Any key not known to isFontValue ends the reading, not just a badly typed one.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!isFontValue(it.key(), *it))
            fail(where + QStringLiteral(": Eigenschaft \"%1\" der Schrift").arg(it.key()));
    }
}

TFont fontFromJson(const QJsonObject& json, const TFont& base)
{
    // Starting from the base means that keys missing from the JSON keep the base's values.
    TFont font(base.qfont(), base.Color());
    if (json.contains("Name"))
        font.setName(json["Name"].toString());
    // A size of 0 or less (older streams wrote -1 for pixel-sized fonts) keeps the base size.
    if (json.contains("Size"))
        font.setSizeF(json["Size"].toDouble());
    if (json.contains("PixelSize"))
        font.setPixelSize(json["PixelSize"].toInt());
    if (json.contains("Bold"))
        font.setBold(json["Bold"].toBool());
    if (json.contains("Italic"))
        font.setItalic(json["Italic"].toBool());
    if (json.contains("Color"))
        font.setColor(QColor(json["Color"].toString()));
    return font;
}

} // namespace

QJsonObject TColumnsWrapper::itemToJson(TColumn& item)
{
    QJsonObject json;
    if (!item.EditMask().isEmpty())
        json["EditMask"] = item.EditMask();
    if (item.MaxLength() != 0)
        json["MaxLength"] = item.MaxLength();
    if (item.LimitToList())
        json["LimitToList"] = true;
    // The enum value indexes the name array directly, e.g. cfDate writes "cfDate".
    if (item.IsAlignmentStored())
        json["Alignment"] = kAlignments[item.Alignment()];
    if (item.ButtonStyle() != cbsAuto)
        json["ButtonStyle"] = kButtonStyles[item.ButtonStyle()];
    if (item.Format() != cfString)
        json["Format"] = kFormats[item.Format()];
    if (item.IsColorStored())
        json["Color"] = item.Color().name();
    // 7 is the column's default row count. qint64 keeps the whole unsigned range.
    if (item.DropDownRows() != 7)
        json["DropDownRows"] = static_cast<qint64>(item.DropDownRows());
    if (item.IsFontStored())
        json["Font"] = fontToJson(item.Font());
    // An empty pick list is not written, so it reads back as no list at all.
    if (item.HasPickList() && !item.PickList().isEmpty())
        json["PickList"] = QJsonArray::fromStringList(item.PickList());
    // The menu is stored by its objectName only; reading looks it up again by that name.
    if (item.PopupMenu() != nullptr)
        json["PopupMenu"] = item.PopupMenu()->objectName();
    if (item.IsReadOnlyStored())
        json["ReadOnly"] = item.ReadOnly();
    QJsonObject title;
    TColumnTitle& t = item.Title();
    if (t.IsAlignmentStored())
        title["Alignment"] = kAlignments[t.Alignment()];
    if (t.IsCaptionStored())
        title["Caption"] = t.Caption();
    if (t.IsFontStored())
        title["Font"] = fontToJson(t.Font());
    // The title object is always written, empty when nothing of the title is set.
    json["Title"] = title;
    if (!item.DisplayMask().isEmpty())
        json["DisplayMask"] = item.DisplayMask();
    return json;
}

void TColumnsWrapper::WriteTo(QIODevice& S) const
{
    QJsonArray items;
    if (FColumns != nullptr)
        for (int i = 0; i < FColumns->Count(); ++i)
            items.append(itemToJson(*FColumns->Items(i)));
    QJsonObject root;
    root["Class"] = kClass;
    root["Columns"] = items;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // A short write is an error, and the device's errorString goes into the message.
    if (S.write(bytes) != bytes.size())
        throw platform::EInOutError(QStringLiteral("Fehler beim Schreiben der Spalteneinstellungen: %1").arg(S.errorString()));
}

void TColumnsWrapper::checkItem(const QJsonObject& json, int index)
{
    // Item positions in messages count from 0, as in the Columns array.
    const QString where = QStringLiteral("Spalte %1").arg(index);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue& v = *it;
        bool ok = false;
        if (key == "EditMask" || key == "DisplayMask" || key == "PopupMenu")
            ok = v.isString();
        else if (key == "MaxLength") // any Integer: 0 or less means no limit
            ok = isWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        else if (key == "DropDownRows")
            ok = isWhole(v, 0, std::numeric_limits<unsigned>::max());
        else if (key == "LimitToList" || key == "ReadOnly")
            ok = v.isBool();
        else if (key == "Alignment")
            ok = v.isString() && indexOfName(kAlignments, v.toString()) >= 0;
        else if (key == "ButtonStyle")
            ok = v.isString() && indexOfName(kButtonStyles, v.toString()) >= 0;
        else if (key == "Format")
            ok = v.isString() && indexOfName(kFormats, v.toString()) >= 0;
        else if (key == "Color")
            ok = v.isString() && QColor::isValidColorName(v.toString());
        else if (key == "PickList") {
            // Every element must be a string; an empty array passes.
            ok = v.isArray();
            for (const QJsonValue& e : v.toArray())
                ok = ok && e.isString();
        } else if (key == "Font") {
            // checkFont throws by itself, so reaching the next line means the font passed.
            checkFont(v, where);
            ok = true;
        } else if (key == "Title") {
            ok = v.isObject();
            const QJsonObject title = v.toObject();
            // The loop stops at the first bad title key; a bad title font throws inside checkFont.
            for (auto t = title.begin(); ok && t != title.end(); ++t) {
                if (t.key() == "Alignment")
                    ok = t->isString() && indexOfName(kAlignments, t->toString()) >= 0;
                else if (t.key() == "Caption")
                    ok = t->isString();
                else if (t.key() == "Font")
                    checkFont(*t, where + QStringLiteral(", Titel"));
                else
                    ok = false;
            }
        }
        // Unknown keys leave ok false, so a misspelt key refuses the whole document.
        if (!ok)
            fail(where + QStringLiteral(": Eigenschaft \"%1\"").arg(key));
    }
}

// Relies on checkItem having passed, so every lookup here meets the expected type and a known
// name.
void TColumnsWrapper::itemFromJson(TColumn& item, const QJsonObject& json)
{
    if (json.contains("EditMask"))
        item.setEditMask(json["EditMask"].toString());
    if (json.contains("MaxLength"))
        item.setMaxLength(json["MaxLength"].toInt());
    if (json.contains("LimitToList"))
        item.setLimitToList(json["LimitToList"].toBool());
    if (json.contains("Alignment"))
        item.setAlignment(static_cast<TAlignment>(indexOfName(kAlignments, json["Alignment"].toString())));
    if (json.contains("ButtonStyle"))
        item.setButtonStyle(static_cast<TColumnButtonStyle>(indexOfName(kButtonStyles, json["ButtonStyle"].toString())));
    if (json.contains("Format"))
        item.setFormat(static_cast<TColumnFormat>(indexOfName(kFormats, json["Format"].toString())));
    if (json.contains("Color"))
        item.setColor(QColor(json["Color"].toString()));
    if (json.contains("DropDownRows"))
        item.setDropDownRows(static_cast<unsigned>(json["DropDownRows"].toInteger()));
    // The base is the column's current font, which is the grid's font while unset. setFont then
    // marks the font as set.
    if (json.contains("Font"))
        item.setFont(fontFromJson(json["Font"].toObject(), item.Font()));
    if (json.contains("PickList")) {
        QStringList list;
        for (const QJsonValue& e : json["PickList"].toArray())
            list.append(e.toString());
        item.setPickList(list);
    }
    if (json.contains("PopupMenu")) {
        // A menu is found again by its name among the widgets of the application.
        const QString name = json["PopupMenu"].toString();
        TPopupMenu* menu = nullptr;
        // Every application widget is searched, and the last match wins. An empty or unmatched
        // name gives nullptr and so clears any menu the column had.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* m = qobject_cast<TPopupMenu*>(w); m != nullptr && !name.isEmpty() && m->objectName() == name)
                menu = m;
        item.setPopupMenu(menu);
    }
    if (json.contains("ReadOnly"))
        item.setReadOnly(json["ReadOnly"].toBool());
    // A missing Title reads as an empty object, which sets nothing.
    const QJsonObject title = json["Title"].toObject();
    if (title.contains("Alignment"))
        item.Title().setAlignment(static_cast<TAlignment>(indexOfName(kAlignments, title["Alignment"].toString())));
    if (title.contains("Caption"))
        item.Title().setCaption(title["Caption"].toString());
    if (title.contains("Font"))
        item.Title().setFont(fontFromJson(title["Font"].toObject(), item.Title().Font()));
    // Applied last because setFormat above clears the display mask.
    if (json.contains("DisplayMask"))
        item.setDisplayMask(json["DisplayMask"].toString());
}

void TColumnsWrapper::ReadFrom(QIODevice& S)
{
    const QByteArray bytes = S.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A parse error yields a null document, and error holds the reason.
    if (doc.isNull())
        fail(QStringLiteral("kein lesbares Dokument (%1)").arg(error.errorString()));
    if (!doc.isObject())
        fail(QStringLiteral("kein Objekt"));
    const QJsonObject root = doc.object();
    // A missing Class reads as an empty string and is refused like a wrong one.
    if (root.value("Class").toString() != kClass)
        fail(QStringLiteral("unbekannte Klasse \"%1\"").arg(root.value("Class").toString()));
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "Class" && it.key() != "Columns")
            fail(QStringLiteral("unbekannte Eigenschaft \"%1\"").arg(it.key()));
    if (!root.value("Columns").isArray())
        fail(QStringLiteral("die Spaltenliste fehlt"));
    const QJsonArray items = root.value("Columns").toArray();
    // Everything is checked before the first item is made.
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].isObject())
            fail(QStringLiteral("Spalte %1 ist kein Objekt").arg(i));
        checkItem(items[i].toObject(), i);
    }
    // Without a collection the document is still checked, but nothing is applied.
    if (FColumns == nullptr)
        return;
    // Existing columns are not removed here; each item gets a column from Add.
    FColumns->BeginUpdate();
    for (const QJsonValue& v : items)
        itemFromJson(*FColumns->Add(), v.toObject());
    FColumns->EndUpdate();
}
