#pragma once

#include "tests/support/Testing.h"

#include <QRegularExpression>

namespace vantorel::bench {

/// The sum of the numbers that follow `label` in a file of /proc.
inline qint64 procFigure(const QString& path, const QString& label)
{
    qint64 sum = 0;
    for (const auto& match : QRegularExpression(label + R"(:\s+(\d+))").globalMatch(test::readFile(path)))
        sum += match.captured(1).toLongLong();
    return sum;
}

/// A process's proportional share of the memory.
inline double pssMebibytes(qint64 pid)
{
    return static_cast<double>(procFigure(QString("/proc/%1/smaps_rollup").arg(pid), "\nPss")) / 1024;
}

} // namespace vantorel::bench
