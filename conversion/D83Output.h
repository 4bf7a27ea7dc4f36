#pragma once
// The GAEB 90 request file: the events of a run handed to the record
// writers of d83/.

#include "conversion/RunOutput.h"
#include "d83/WriterContext.h"

namespace conversion {

class D83Output : public RunOutput {
public:
    explicit D83Output(d83::WriterContext& ctx) : ctx_(ctx) {}
    void header() override;
    void leadingNoteStart() override;
    void leadingNoteRow(const QString& columnB) override;
    void firstGroup() override;
    void noteRun(bool startsNote) override;
    void heading() override;
    void position() override;
    void positionTexts() override;
    void trailer() override;

private:
    d83::WriterContext& ctx_;
};

} // namespace conversion
