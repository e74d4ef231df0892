#include "Platform/desktop/LoginItem.h"

#include "Platform/system/Error.h"
#include "Platform/system/Folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

namespace vantorel::LoginItem {
namespace {

QString entryPath()
{
    return Folders::autostart() + '/' + Folders::instanceName() + ".desktop";
}

QString escapedValue(QString text)
{
    return text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
}

QString quotedArgument(QString text)
{
    return '"' + text.replace(QRegularExpression(R"((["`$\\]))"), R"(\\1)").replace('%', "%%") + '"';
}

QByteArray entryFor(const QString& executable)
{
    return QString("[Desktop Entry]\nType=Application\nName=%1\nIcon=%2\nExec=%3\nTryExec=%4\n")
        .arg(escapedValue(QGuiApplication::applicationDisplayName()),
             escapedValue(QGuiApplication::desktopFileName()), escapedValue(quotedArgument(executable)),
             escapedValue(executable))
        .toUtf8();
}

bool isSwitchedOff(const QByteArray& entry)
{
    const QRegularExpression off(R"(^(Hidden\s*=\s*true|X-\w+-Autostart-enabled\s*=\s*false))",
                                 QRegularExpression::MultilineOption);
    return off.match(QString::fromUtf8(entry)).hasMatch();
}

void add(const QString& executable)
{
    QFile present(entryPath());
    if (present.open(QIODevice::ReadOnly) && isSwitchedOff(present.readAll()))
        return;

    QDir().mkpath(Folders::autostart());
    // Buffered, a full disk would go unnoticed and leave an empty entry in place of the earlier one.
    QSaveFile file(entryPath());
    const QByteArray entry = entryFor(executable);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(entry) != entry.size()
        || !file.commit())
        throw Error("Cannot write " + file.fileName() + ": " + file.errorString());
}

void remove()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw Error("Cannot remove " + file.fileName() + ": " + file.errorString());
}

} // namespace

bool isRegistered()
{
    return QFile::exists(entryPath());
}

void setRegistered(bool isRegistered, const QString& executable)
{
    if (isRegistered)
        add(executable);
    else
        remove();
}

} // namespace vantorel::LoginItem
