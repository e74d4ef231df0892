#include "support/CompareVersion.h"

#include <QStringList>

#include <array>

namespace vantorel::CompareVersion {
namespace {

std::array<qint64, 4> numbersOf(const QString& version)
{
    std::array<qint64, 4> numbers{};
    std::size_t count = 0;
    for (const QString& piece : version.split('.')) {
        bool isNumber = false;
        const qint64 number = piece.toLongLong(&isNumber);
        if (isNumber && piece == piece.trimmed() && count < numbers.size())
            numbers[count++] = number;
    }
    return numbers;
}

} // namespace

Result compareVersion(const QString& first, const QString& second)
{
    const auto order = numbersOf(first) <=> numbersOf(second);
    return order > 0 ? Result::newer : order < 0 ? Result::older : Result::equal;
}

} // namespace vantorel::CompareVersion
