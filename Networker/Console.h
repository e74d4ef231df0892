#pragma once

#include <QString>
#include <QTextStream>

namespace vantorel {

inline void printLine(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace vantorel
