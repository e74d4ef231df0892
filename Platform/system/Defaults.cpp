#include "Platform/system/Defaults.h"

#include "Platform/system/Folders.h"
#include "Platform/system/StrictJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace vantorel {
namespace {

void setAside(const QString& path)
{
    QString aside = path + ".damaged";
    for (int number = 2; QFile::exists(aside); ++number)
        aside = path + ".damaged" + QString::number(number);
    QFile::rename(path, aside);
    qWarning("The settings file was damaged and has been kept as %s", qUtf8Printable(aside));
}

} // namespace

Defaults& Defaults::shared()
{
    static Defaults defaults(Folders::config() + "/shared.json");
    return defaults;
}

Defaults& Defaults::standard()
{
    static Defaults defaults(Folders::config() + "/application.json");
    return defaults;
}

Defaults::Defaults(QString path)
    : m_path(std::move(path))
{
    reload();
}

void Defaults::reload()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    // Another program of the user's may have written it, so it is read as strictly as an answer.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const auto document = findJsonFault(text) ? QJsonDocument() : QJsonDocument::fromJson(text);
    if (document.isObject())
        m_values = document.object();
    else
        setAside(m_path);
}

std::optional<QString> Defaults::string(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isString() ? std::optional(stored.toString()) : std::nullopt;
}

bool Defaults::set(const QString& key, const QJsonValue& value)
{
    if (m_values.value(key) == value)
        return true;
    QJsonObject values = m_values;
    values.insert(key, value);

    // Unbuffered, because QSaveFile commits without noticing that its last flush failed.
    QSaveFile file(m_path);
    const QByteArray text = QJsonDocument(values).toJson();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(text) != text.size()
        || !file.commit()) {
        qWarning("Cannot save %s: %s", qUtf8Printable(m_path), qUtf8Printable(file.errorString()));
        return false;
    }
    // Read back rather than kept: a replaced value stays in the object's storage until the object is
    // rebuilt, and a value set at every sign-in would grow it all day.
    m_values = QJsonDocument::fromJson(text).object();
    m_changes.send(key);
    return true;
}

bool Defaults::updateIfNeeded(const QString& key, const QJsonValue& value)
{
    return m_values.value(key) != value && set(key, value);
}

} // namespace vantorel
