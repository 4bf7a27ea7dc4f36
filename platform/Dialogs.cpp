/*
 * Holds the process-wide dialog choice and application title, and writes console output. dialogs()
 * resolves to the replacement from setDialogs, else the default from setDefaultDialogs, else a
 * ConsoleDialogs made on first use; neither pointer is owned.
 */
#include "platform/Dialogs.h"

#include <cstdio>

namespace platform {
namespace {

Dialogs* g_current = nullptr;
Dialogs* g_default = nullptr;
QString g_title;

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

void quietQtDiagnostics()
{
    qInstallMessageHandler(quietHandler);
}

Dialogs& dialogs()
{
    static ConsoleDialogs console;
    if (g_current)
        return *g_current;
    return g_default ? *g_default : console;
}

void setDialogs(Dialogs* replacement)
{
    g_current = replacement;
}

void setDefaultDialogs(Dialogs* fallback)
{
    g_default = fallback;
}

QString applicationTitle()
{
    return g_title;
}

void setApplicationTitle(const QString& title)
{
    g_title = title;
}

void printMessage(const QString& text)
{
    QString lines = text;
    // \r\n is replaced first so that it becomes one new line, not two: "a\r\nb" gives "a\nb".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray bytes = lines.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

QStringList filterEntries(const QString& filter)
{
    // Empty pieces are dropped, so an empty filter gives no entries and a trailing ";;" adds none.
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

QString preselectedFilter(const FileDialogRequest& request)
{
    const QStringList entries = filterEntries(request.filter);
    // A selectedFilter naming no entry is ignored.
    if (request.selectedFilter && entries.contains(*request.selectedFilter))
        return *request.selectedFilter;
    return entries.isEmpty() ? QString() : entries.front();
}

bool ConsoleDialogs::confirm(const QString& text)
{
    // The question is printed with the answer No after it.
    printMessage(text + QStringLiteral(" Nein"));
    return false;
}

} // namespace platform
