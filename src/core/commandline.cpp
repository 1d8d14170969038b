// The program's command-line switches.
#include "core/commandline.h"

#include "core/settingsconvert.h"

#include <QCoreApplication>
#include <optional>

namespace {

std::optional<QString> &commandLineOverride()
{
    // Empty until SetCommandLine is called; once set, even to an empty string, it takes the place
    // of the application's arguments for every later lookup.
    static std::optional<QString> line;
    return line;
}

QString commandLine()
{
    if (commandLineOverride())
        return *commandLineOverride();
    return CommandLineFromArguments(QCoreApplication::arguments());
}

} // namespace

QString CommandLineFromArguments(const QStringList &arguments)
{
    // Element 0, the program's name, is dropped: the arguments prog, /A=1 and /B=2 give "/A=1
    // /B=2".
    return arguments.mid(1).join(QLatin1Char(' '));
}

void SetCommandLine(const QString &line)
{
    commandLineOverride() = line;
}

QString GetCommandLineSwitch(const QString &key)
{
    const QString wanted = key.trimmed().toUpper();
    const QString line = commandLine().toUpper().trimmed();
    if (line.isEmpty())
        return QString();
    // The text before the first slash is a piece too; it counts when it holds one "=".
    for (const QString &piece : line.split(QLatin1Char('/'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        // A piece with no "=" or with more than one is skipped, so "/A=B=C" never matches key A.
        if (parts.size() != 2)
            continue;
        if (parts[0].trimmed() == wanted)
            return parts[1].trimmed();
    }
    return QString();
}

int32_t LoggingLevelFromSwitch(const QString &value)
{
    if (value.trimmed().isEmpty())
        return -1;
    const int32_t level = LeadingWholeNumber(value);
    // The number is read from the start of the value: "0" gives 0 and "5" gives 1, while "1"
    // reaches the final -1.
    if (level < 1)
        return 0;
    if (level > 1)
        return 1;
    return -1;
}
