#pragma once

#include "Platform/system/Codable.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// What every target shares: a way to hand the engine its bytes, and the one property that each decoder
// must keep, that what it wrote down reads back as the same thing.

namespace vantorel::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

/// What the program keeps (defaults, logs, sockets) goes to a folder of the run's own, never the user's.
inline void usePrivateHome()
{
    static const QTemporaryDir home;
    qputenv("VANTOREL_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
}

[[noreturn]] inline void fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

/// A record that was read must come out of its own encoding unchanged.
template <class Record>
void expectRoundTrip(const Record& record)
{
    const QByteArray written = toJson(record);
    Record reread;
    try {
        reread = fromJson<Record>(written);
    } catch (const DecodingError& error) {
        fail("A record does not read back what it wrote:", written + '\n' + describe(error).toUtf8());
    }
    if (toJson(reread) != written)
        fail("A record changes when it is read back:", written + '\n' + toJson(reread));
}

} // namespace vantorel::fuzz
