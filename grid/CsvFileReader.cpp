#include "grid/CsvFileReader.h"

#include "grid/CsvLine.h"
#include "grid/TextLineReader.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

namespace gridstore {

void readCsvFile(const QString& path, QChar separator, CsvReceiver& receiver, const CsvProgress& progress)
{
    if (!QFileInfo(path).isFile())
        return;
    receiver.clear();

    int total = 0;
    {
        QFile bytes(path);
        if (bytes.open(QIODevice::ReadOnly))
            total = static_cast<int>(std::min<qint64>(bytes.size(), std::numeric_limits<int>::max()));
    }
    int progression = 0;

    TextLineReader reader;
    if (!reader.open(path))
        return;

    // A text met before is handed on as a copy of the first one, which
    // shares its characters: a file that repeats texts (units, kinds, whole
    // long-text lines) holds each once.
    QSet<QString> texts;
    const auto shared = [&texts](QString text) {
        if (text.isEmpty())
            return text;
        const auto known = texts.constFind(text);
        if (known != texts.constEnd())
            return *known;
        texts.insert(text);
        return text;
    };

    QByteArrayView raw;
    int row = 0;
    while (reader.readLine(raw)) {
        const QString line = platform::fromCp1252(raw);
        progression += static_cast<int>(line.size()) + 2;
        if (progress)
            progress(progression, total);

        receiver.beginLine(row, csv::fieldCount(line, separator));
        csv::split(line, separator,
                   [&receiver, &shared, row](int column, QString text) { receiver.field(column, row, shared(std::move(text))); });
        receiver.endLine(row);
        ++row;
    }
    if (progress)
        progress(total, total);
}

} // namespace gridstore
