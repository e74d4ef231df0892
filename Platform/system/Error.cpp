#include "Platform/system/Error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vantorel {

Error::Error(const QString& description)
    : std::runtime_error(description.toStdString())
{}

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return describe(known);
    } catch (...) {
        return "unknown error";
    }
}

QString typeName(const std::exception& error)
{
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, nullptr), &std::free);
    return QString::fromLatin1(name.get()).remove("vantorel::");
}

} // namespace vantorel
