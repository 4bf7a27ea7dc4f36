#pragma once
// The GAEB DA XML request document: the events of a run build the document
// in memory (x83/), which is written whole, under the chosen name, only
// when the run finishes.

#include "check/X83Check.h"
#include "conversion/RunOutput.h"
#include "d83/WriterContext.h"
#include "x83/BoQBuilder.h"
#include "x83/Document.h"

#include <QHash>
#include <QTime>

#include <vector>

namespace conversion {

class X83Output : public RunOutput {
public:
    // Nothing goes to `ctx.output`: the document is written by the trailer.
    X83Output(d83::WriterContext& ctx, QTime creationTime);
    void header() override;
    void leadingNoteStart() override;
    void leadingNoteRow(const QString& columnB) override;
    void firstGroup() override;
    void noteRun(bool startsNote) override;
    void heading() override;
    void position() override;
    void positionTexts() override;
    void trailer() override;
    tender::Findings checkWritten(const QString& path) override;

    // The document's bytes as the trailer writes them.
    QByteArray documentBytes() const;

private:
    void warn(const QStringList& texts, const QString& element, int sheetRow = -1);
    // The run of rows from csv_row on while `belongs` holds; csv_row ends on
    // the last row consumed.
    template <typename Belongs, typename Handle> void consumeRun(Belongs belongs, Handle handle);
    QString alternativeGroup(const QString& kind);
    // 0 for a base position, the next serial of its group for an
    // alternative one; -1 when the group has no serial left.
    int alternativeSerial(const x83::Item& item);
    void addEnclosingHeadings(const QString& ordinal, int groupRow);
    // Whether text rows under the position at csv_row give it a long text.
    bool hasLongText() const;

    d83::WriterContext& ctx_;
    x83::Document document_;
    x83::BoQBuilder builder_{document_};
    std::vector<check::ExpectedItem> written_;
    QHash<QString, int> alternativesInGroup_; // ALN group number -> serials used
};

} // namespace conversion
