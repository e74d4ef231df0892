#pragma once

#include "Logger/Logger.h"

namespace vantorel {

/// One log entry put together over the steps of a flow, and written when the flow ends. It takes the
/// level of its gravest step.
class LazyLogger {
public:
    LazyLogger(LogCategory category, QString heading, Logger::Location where = Logger::Location::current());
    Q_DISABLE_COPY_MOVE(LazyLogger)
    ~LazyLogger();

    void debug(const QString& step) { append(LogLevel::debug, step); }
    void info(const QString& step) { append(LogLevel::info, step); }
    void error(const QString& step) { append(LogLevel::error, step); }

private:
    void append(LogLevel level, const QString& step);

    LogCategory m_category;
    LogLevel m_level = LogLevel::debug;
    QString m_text;
    Logger::Location m_where;
};

} // namespace vantorel
