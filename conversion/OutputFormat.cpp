/*
 * Maps the three request formats to GAEB 90 record layouts, file extensions and the labels the
 * user reads, and settles a typed file name against a chosen format. Every test on a name goes
 * through endsWithExtension, so ".d83" and ".x83" match in any letter case. requestName relies on
 * nameFits and hasRequestExtension to sort a name into one of three fits. contradictionQuestion
 * and requestNameProblem turn that outcome, or a name that cannot be used, into German text for
 * the user.
 */
#include "conversion/OutputFormat.h"

#include <QDir>
#include <QFileInfo>

namespace conversion {

namespace {

const QLatin1String kD83(".d83");
const QLatin1String kX83(".x83");

bool endsWithExtension(const QString& path, QLatin1String extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive);
}

bool isX83(OutputFormat format)
{
    return format == OutputFormat::X83;
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

d83::Layout layoutOf(OutputFormat format)
{
    // Only D83Complete gives the complete layout; X83 gets the classic one, like D83Classic.
    return format == OutputFormat::D83Complete ? d83::Layout::Complete : d83::Layout::Classic;
}

OutputFormat formatOf(d83::Layout layout)
{
    // Never yields X83: a layout only ever names a GAEB 90 format.
    return layout == d83::Layout::Complete ? OutputFormat::D83Complete : OutputFormat::D83Classic;
}

OutputFormat formatForName(const QString& path, OutputFormat fallback)
{
    // Only the ".x83" ending decides; any other name, ".d83" included, keeps `fallback` unchanged.
    return endsWithExtension(path, kX83) ? OutputFormat::X83 : fallback;
}

QString extensionOf(OutputFormat format)
{
    return isX83(format) ? QStringLiteral("x83") : QStringLiteral("d83");
}

bool hasRequestExtension(const QString& path)
{
    return endsWithExtension(path, kD83) || endsWithExtension(path, kX83);
}

bool nameFits(const QString& path, OutputFormat format)
{
    if (endsWithExtension(path, kX83))
        return isX83(format);
    if (endsWithExtension(path, kD83))
        return !isX83(format);
    // A name with neither request extension can take any format, because requestName adds one.
    return true;
}

QString formatLabel(OutputFormat format)
{
    switch (format) {
    case OutputFormat::D83Classic:
        return QStringLiteral("GAEB 90 klassisch (.d83)");
    case OutputFormat::D83Complete:
        return QStringLiteral("GAEB 90 vollständig (.d83)");
    case OutputFormat::X83:
        // Falls through to the return below, which also covers any value outside the three cases.
        break;
    }
    return QStringLiteral("GAEB DA XML (.x83)");
}

QString formatLine(OutputFormat format)
{
    return QStringLiteral("Format: ") + formatLabel(format);
}

RequestName requestName(const QString& typed, OutputFormat chosen)
{
    RequestName name;
    name.format = chosen;
    // Fit stays Matches from its default; the path is used exactly as typed.
    if (nameFits(typed, chosen) && hasRequestExtension(typed)) {
        name.path = typed;
        return name;
    }
    if (!hasRequestExtension(typed)) {
        // A point at the end already stands before the extension.
        name.fit = RequestName::Fit::ExtensionAdded;
        // "angebot" becomes "angebot.d83" for a GAEB 90 choice, and "angebot." becomes
        // "angebot.d83" too, without a doubled point.
        name.path = typed + (typed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + extensionOf(chosen);
        return name;
    }
    name.fit = RequestName::Fit::Contradicts;
    name.typedPath = typed;
    // The typed extension is the other format's; which GAEB 90 layout a
    // ".d83" gets is not said by the name, so it is the classic one.
    name.nameFormat = isX83(chosen) ? OutputFormat::D83Classic : OutputFormat::X83;
    // Both extensions are four characters, so cutting kD83.size() removes either one: "lv.x83"
    // chosen as D83Complete gives "lv.d83".
    name.path = typed.left(typed.size() - kD83.size()) + QLatin1Char('.') + extensionOf(chosen);
    return name;
}

QString contradictionQuestion(const RequestName& name)
{
    // nameFormat is D83Classic or X83 here, so this yields ".d83" or ".x83".
    const QString typedExtension = QLatin1Char('.') + extensionOf(name.nameFormat);
    return QStringLiteral("Der Name „%1“ endet auf %2, gewählt ist aber das Format %3.\n\n"
                          "Ja: im gewählten Format %3 als „%4“ speichern.\n"
                          "Nein: im Format %5 als „%1“ speichern.")
        .arg(fileNameOf(name.typedPath), typedExtension, formatLabel(name.format), fileNameOf(name.path), formatLabel(name.nameFormat));
}

QString requestNameProblem(const QString& path)
{
    const QString fileName = fileNameOf(path);
    // Both separators are checked because the typed path may end in '/' or in the platform's own
    // separator.
    if (path.isEmpty() || fileName.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator()))
        return QStringLiteral("Es ist kein Dateiname angegeben, nur ein Ordner.");
    // An extension added to a folder's name would make a file beside it.
    if (QFileInfo(path).isDir())
        return QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei.");
    // A request extension with a length of four means the name is nothing but ".d83" or ".x83".
    if (hasRequestExtension(fileName) && fileName.size() == kD83.size())
        return QStringLiteral("Der Name besteht nur aus der Endung %1; es fehlt der Dateiname.").arg(fileName);
    return {};
}

} // namespace conversion
