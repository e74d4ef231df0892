#pragma once

#include "Platform/system/Subject.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vantorel {

/// Small settings in one JSON file that only the user can read. Every change replaces the file in one
/// step, so a crash or a full disk leaves the earlier settings as they were.
class Defaults {
public:
    /// What the sync extension may read too.
    static Defaults& shared();
    /// What is the application's alone.
    static Defaults& standard();

    /// A file that cannot be parsed is renamed to "<path>.damaged", and the store starts empty.
    explicit Defaults(QString path);

    /// Reads the file again, for a process that knows that another has changed it.
    void reload();

    /// Undefined if there is none.
    QJsonValue value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    std::optional<QString> string(const QString& key) const;
    /// True only for a stored Boolean that is true.
    bool boolean(const QString& key) const { return value(key).toBool(); }

    /// False, with nothing changed, if the file could not be written.
    bool set(const QString& key, const QJsonValue& value);
    bool remove(const QString& key) { return set(key, QJsonValue::Undefined); }

    /// Stores the value, and answers whether that changed anything.
    bool updateIfNeeded(const QString& key, const QJsonValue& value);

    /// Sends the key of each value that this process has changed.
    const Subject<QString>& changes() const { return m_changes; }

private:
    QString m_path;
    QJsonObject m_values;
    Subject<QString> m_changes;
};

} // namespace vantorel
