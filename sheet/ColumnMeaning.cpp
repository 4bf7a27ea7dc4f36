/*
 * Maps each column meaning to its name, its `--columns` key and its heading words, all from one
 * table indexed by the enum's value. Key lookup compares a trimmed, lower-cased key with each
 * meaning's key. Heading lookup brings both sides to the form comparableHeading gives and looks
 * them up in a hash built once from every heading word.
 */
#include "sheet/ColumnMeaning.h"

#include <QHash>

namespace sheet {
namespace {

struct MeaningInfo {
    const char* name;
    const char* key;
    QStringList words;
};

const std::array<MeaningInfo, 8>& infos()
{
    // Entries follow the order of ColumnMeaning's enumerators, because info() indexes this table
    // by the enum's numeric value.
    static const std::array<MeaningInfo, 8> table = {{
        {"OZ",
         "oz",
         {QStringLiteral("OZ"), QStringLiteral("Pos."), QStringLiteral("Pos.-Nr."), QStringLiteral("Position"),
          QStringLiteral("Positionsnummer"), QStringLiteral("Ordnungszahl"), QStringLiteral("Nr."), QStringLiteral("LV-Pos.")}},
        {"Kurztext",
         "kurztext",
         {QStringLiteral("Kurztext"), QStringLiteral("Bezeichnung"), QStringLiteral("Beschreibung"),
          QStringLiteral("Leistungsbeschreibung"), QStringLiteral("Leistung"), QStringLiteral("Text")}},
        {"Langtext", "langtext", {QStringLiteral("Langtext")}},
        {"Menge", "menge", {QStringLiteral("Menge"), QStringLiteral("Anzahl"), QStringLiteral("Anz.")}},
        {"Einheit", "einheit", {QStringLiteral("Einheit"), QStringLiteral("Einh."), QStringLiteral("ME"), QStringLiteral("Mengeneinheit")}},
        {"EP", "ep", {QStringLiteral("EP"), QStringLiteral("Einheitspreis"), QStringLiteral("Einzelpreis"), QStringLiteral("Preis")}},
        {"GP", "gp", {QStringLiteral("GP"), QStringLiteral("Gesamtpreis"), QStringLiteral("Gesamtbetrag"), QStringLiteral("Gesamt")}},
        {"Art", "art", {QStringLiteral("Art"), QStringLiteral("Positionsart"), QStringLiteral("AP/BP")}},
    }};
    return table;
}

const MeaningInfo& info(ColumnMeaning meaning)
{
    return infos()[size_t(meaning)];
}

} // namespace

QString meaningName(ColumnMeaning meaning)
{
    return QString::fromUtf8(info(meaning).name);
}

QString meaningKey(ColumnMeaning meaning)
{
    return QString::fromUtf8(info(meaning).key);
}

std::optional<ColumnMeaning> meaningOfKey(const QString& key)
{
    for (ColumnMeaning meaning : kAllMeanings) {
        // The key is normalized, so " OZ " finds Ordinal; an unknown or empty key yields nullopt.
        if (meaningKey(meaning) == key.trimmed().toLower())
            return meaning;
    }
    return std::nullopt;
}

const QStringList& headingWords(ColumnMeaning meaning)
{
    return info(meaning).words;
}

QString comparableHeading(const QString& text)
{
    QString s = text.simplified();
    // Every trailing period or colon is chopped: "Nr.:" gives "Nr". The trim after it drops a
    // blank left behind, as in "Pos .".
    while (!s.isEmpty() && (s.endsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char(':'))))
        s.chop(1);
    // Form D splits "Ü" into "U" and a combining mark, which the loop drops, so "Übertrag" becomes
    // "ubertrag". ß has no decomposition and is spelled "ss".
    s = s.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'ß')
            out += QStringLiteral("ss");
        else
            out += c;
    }
    return out;
}

std::optional<ColumnMeaning> meaningOfHeading(const QString& text)
{
    // Built on the first call. If two words shared a comparable form, insert would keep the later
    // meaning.
    static const QHash<QString, ColumnMeaning> byWord = [] {
        QHash<QString, ColumnMeaning> words;
        for (ColumnMeaning meaning : kAllMeanings) {
            for (const QString& word : headingWords(meaning))
                words.insert(comparableHeading(word), meaning);
        }
        return words;
    }();
    // The cell is normalized like the words, so "Menge:" and "MENGE" both find Quantity.
    const auto found = byWord.constFind(comparableHeading(text));
    if (found == byWord.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace sheet
