#pragma once

#include <QString>

#include <stdexcept>

namespace vantorel {

/// The base of every error that our code throws. Its description is for the log, not for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description);
};

QString describe(const std::exception& error);
QString describe(const std::exception_ptr& error);

/// The name of an error's dynamic type, without its namespace.
QString typeName(const std::exception& error);

} // namespace vantorel
