#pragma once

#include <QByteArrayView>

#include <optional>

namespace vantorel {

/// Deeper than anything the program reads, and well below what Qt's parser takes.
constexpr int kJsonDepthLimit = 128;

/// Why a text is not JSON, and the offset of the byte where that shows.
struct JsonFault {
    qsizetype offset = 0;
    /// Plain words of our own: never a piece of the text, which may hold anything.
    const char* reason = "";
};

/// Nothing if `text` is exactly one JSON value of any kind, in UTF-8, with only JSON's whitespace around it,
/// its numbers within the range of a double and its containers at most `kJsonDepthLimit` deep. Everything
/// the standard leaves out is a fault, though Qt's parser would take it: `1.`, `.2`, `01`, control characters
/// and unknown escapes in a string, lone surrogates, malformed UTF-8, a byte-order mark, text after the
/// value.
///
/// One pass over the bytes, without allocating, so that it can run before every parse.
std::optional<JsonFault> findJsonFault(QByteArrayView text);

} // namespace vantorel
