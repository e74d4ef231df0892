#include "Logger/LazyLogger.h"

namespace vantorel {

LazyLogger::LazyLogger(LogCategory category, QString heading, Logger::Location where)
    : m_category(category)
    , m_text(std::move(heading))
    , m_where(where)
{}

LazyLogger::~LazyLogger()
{
    Logger::write(m_level, m_category, m_text, m_where);
}

void LazyLogger::append(LogLevel level, const QString& step)
{
    m_level = std::max(m_level, level);
    m_text += " | " + step;
}

} // namespace vantorel
