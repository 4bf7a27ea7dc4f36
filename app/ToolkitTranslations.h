#pragma once
// The toolkit's own texts in German: the buttons of message boxes ("&Ja",
// "&Nein"), the open and save dialogs and their questions, next to the
// program's German texts. They come from the distribution's translation
// package.

#include <QString>

class QTranslator;

namespace wizard {

// The folder the toolkit's translations are installed in.
QString toolkitTranslationsFolder();

// Installs the German toolkit texts into the running application. The
// translator belongs to the application; nullptr when the translation file
// is not installed, and the standard dialogs stay in the toolkit's English.
QTranslator* installGermanToolkitTexts();

} // namespace wizard
