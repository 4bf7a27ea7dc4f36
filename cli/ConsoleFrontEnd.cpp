#include "cli/ConsoleFrontEnd.h"

#include "d83/RunState.h"

namespace cli {

void printMessage(const QString& text)
{
    // A carriage return in a message means a new line, as in the boxes; on
    // a terminal it would let the line overwrite itself.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray bytes = lines.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ConsoleFrontEnd::RausNachFehler(const QString& msg)
{
    // The records written so far stay in the file.
    d83::runState().d83_file.close();
    d83::runState().run_active = false;
    printMessage(msg);
}

bool ConsoleDialogs::confirm(const QString& text)
{
    printMessage(text + QStringLiteral(" Nein"));
    return false;
}

} // namespace cli
