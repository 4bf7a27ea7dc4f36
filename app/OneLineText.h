#pragma once
// The step-3 texts go into fixed-width records as one line each: a pasted or
// dropped line break (CR LF, CR or LF) or any other control character becomes
// one blank, and only then is the field's limit counted, in characters as the
// records count them: decomposed letters composed, a character outside the
// Basic Multilingual Plane once and never cut in half.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace wizard {

// `text` with each line break and each control character (the tab
// included) replaced by one blank.
QString oneLineText(const QString& text);

// Keeps a text field on one line and within `maxCharacters`. Like the
// field's own length limit, an insertion is cut to the room that is left,
// and the rest of the text stays as it was.
class OneLineValidator : public QValidator {
public:
    OneLineValidator(int maxCharacters, const QString& currentText, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int maxCharacters_;
    // The text as last accepted, to tell what an edit inserted.
    mutable QString accepted_;
};

// Puts a OneLineValidator on `edit`; the validator's limit replaces the
// field's own, which counts before line breaks are replaced.
void keepOnOneLine(QLineEdit* edit, int maxCharacters);

} // namespace wizard
