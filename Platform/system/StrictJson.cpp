#include "Platform/system/StrictJson.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace vantorel {
namespace {

using Byte = unsigned char;

/// A number shorter than this and without an exponent always fits a double; only the others are converted
/// to find out.
constexpr qsizetype kSafeNumberLength = 300;

/// The bytes that end the quick run through a string: its end, an escape, a control character and
/// anything outside ASCII.
constexpr auto kStringStops = [] {
    std::array<bool, 256> stops{};
    for (size_t byte = 0; byte < 0x20; ++byte)
        stops.at(byte) = true;
    for (size_t byte = 0x80; byte < stops.size(); ++byte)
        stops.at(byte) = true;
    stops.at('"') = true;
    stops.at('\\') = true;
    return stops;
}();

bool isDigit(int byte)
{
    return byte >= '0' && byte <= '9';
}

int hexValue(Byte byte)
{
    if (isDigit(byte))
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Each step answers false once it has noted where and why the text fails.
class Reader {
public:
    explicit Reader(QByteArrayView text)
        : m_begin(reinterpret_cast<const Byte*>(text.data()))
        , m_at(m_begin)
        , m_end(m_begin + text.size())
    {}

    std::optional<JsonFault> read();

private:
    bool scalar();
    bool key();
    bool string();
    bool escape();
    int codeUnit();
    bool multibyte();
    bool number();
    bool literal(std::string_view word);

    int peek() const { return m_at == m_end ? -1 : *m_at; }
    void skipDigits()
    {
        while (m_at != m_end && isDigit(*m_at))
            ++m_at;
    }
    void skipWhitespace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    bool fail(const char* reason, const Byte* where)
    {
        m_fault = JsonFault{where - m_begin, reason};
        return false;
    }
    bool fail(const char* reason) { return fail(reason, m_at); }
    std::optional<JsonFault> stop(const char* reason)
    {
        fail(reason);
        return m_fault;
    }

    // One bit for each open container, set for an object: this is all the memory nesting needs.
    bool isObjectAt(int depth) const
    {
        return (m_objects.at(static_cast<size_t>(depth) / 64) >> (depth % 64) & 1) != 0;
    }
    void open(bool isObject)
    {
        auto& word = m_objects.at(static_cast<size_t>(m_depth) / 64);
        const uint64_t bit = uint64_t{1} << (m_depth % 64);
        word = isObject ? word | bit : word & ~bit;
        ++m_depth;
    }

    const Byte* m_begin;
    const Byte* m_at;
    const Byte* m_end;
    std::array<uint64_t, (kJsonDepthLimit + 63) / 64> m_objects{};
    int m_depth = 0;
    std::optional<JsonFault> m_fault;
};

std::optional<JsonFault> Reader::read()
{
    skipWhitespace();
    for (;;) {
        // A value is due here.
        if (const int next = peek(); next == '{' || next == '[') {
            if (m_depth == kJsonDepthLimit)
                return stop("the values are nested too deep");
            const bool isObject = next == '{';
            open(isObject);
            ++m_at;
            skipWhitespace();
            if (peek() != (isObject ? '}' : ']')) {
                if (isObject && !key())
                    return m_fault;
                continue;
            }
            ++m_at;
            --m_depth;
        } else if (!scalar()) {
            return m_fault;
        }

        // A value has ended: close what ends with it, up to the next value that is due.
        for (;;) {
            skipWhitespace();
            if (m_depth == 0) {
                return m_at == m_end ? std::nullopt : stop("there is more after the value");
            }
            const bool isObject = isObjectAt(m_depth - 1);
            const int next = peek();
            if (next == ',') {
                ++m_at;
                skipWhitespace();
                if (isObject && !key())
                    return m_fault;
                break;
            }
            if (next != (isObject ? '}' : ']'))
                return stop(isObject ? "an object lacks a comma or its end"
                                     : "an array lacks a comma or its end");
            ++m_at;
            --m_depth;
        }
    }
}

bool Reader::scalar()
{
    switch (peek()) {
    case '"': return string();
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    case -1: return fail("the text ends where a value is due");
    default: return peek() == '-' || isDigit(peek()) ? number() : fail("there is no value where one is due");
    }
}

/// A member's name and its colon, up to the value.
bool Reader::key()
{
    if (peek() != '"')
        return fail("a member of an object has no name");
    if (!string())
        return false;
    skipWhitespace();
    if (peek() != ':')
        return fail("a member's name is not followed by a colon");
    ++m_at;
    skipWhitespace();
    return true;
}

bool Reader::string()
{
    const Byte* start = m_at++;
    for (;;) {
        while (m_at != m_end && !kStringStops[*m_at])
            ++m_at;
        if (m_at == m_end)
            return fail("a string has no end", start);
        if (*m_at == '"') {
            ++m_at;
            return true;
        }
        if (*m_at == '\\') {
            if (!escape())
                return false;
        } else if (*m_at < 0x20) {
            return fail("a string holds a control character");
        } else if (!multibyte()) {
            return false;
        }
    }
}

bool Reader::escape()
{
    const Byte* start = m_at++;
    switch (peek()) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't': ++m_at; return true;
    case 'u': break;
    default: return fail("a string holds an unknown escape", start);
    }
    const int unit = codeUnit();
    if (unit < 0)
        return fail("a string holds a malformed \\u escape", start);
    if (isLowSurrogate(unit))
        return fail("a string holds a lone surrogate", start);
    if (!isHighSurrogate(unit))
        return true;
    if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
        return fail("a string holds a lone surrogate", start);
    ++m_at;
    if (!isLowSurrogate(codeUnit()))
        return fail("a string holds a lone surrogate", start);
    return true;
}

/// The four digits after a "u", or -1.
int Reader::codeUnit()
{
    if (m_end - m_at < 5)
        return -1;
    int unit = 0;
    for (int digit = 1; digit <= 4; ++digit) {
        const int value = hexValue(m_at[digit]);
        if (value < 0)
            return -1;
        unit = unit << 4 | value;
    }
    m_at += 5;
    return unit;
}

/// A character beyond ASCII, in the shortest form, neither a surrogate nor beyond U+10FFFF.
bool Reader::multibyte()
{
    const Byte lead = *m_at;
    // The range of the second byte is what rules out overlong forms, surrogates and what lies beyond.
    struct Form {
        qsizetype length;
        Byte lowest;
        Byte highest;
    };
    const Form form = lead < 0xC2    ? Form{0, 0, 0}
                      : lead < 0xE0  ? Form{2, 0x80, 0xBF}
                      : lead == 0xE0 ? Form{3, 0xA0, 0xBF}
                      : lead == 0xED ? Form{3, 0x80, 0x9F}
                      : lead < 0xF0  ? Form{3, 0x80, 0xBF}
                      : lead == 0xF0 ? Form{4, 0x90, 0xBF}
                      : lead < 0xF4  ? Form{4, 0x80, 0xBF}
                      : lead == 0xF4 ? Form{4, 0x80, 0x8F}
                                     : Form{0, 0, 0};
    const auto [length, lowest, highest] = form;
    if (length == 0)
        return fail("a string is not UTF-8");
    if (m_end - m_at < length || m_at[1] < lowest || m_at[1] > highest)
        return fail("a string is not UTF-8");
    for (qsizetype next = 2; next < length; ++next) {
        if (m_at[next] < 0x80 || m_at[next] > 0xBF)
            return fail("a string is not UTF-8");
    }
    m_at += length;
    return true;
}

bool Reader::number()
{
    const Byte* start = m_at;
    if (peek() == '-')
        ++m_at;
    if (peek() == '0') {
        ++m_at;
        if (isDigit(peek()))
            return fail("a number starts with a zero", start);
    } else if (isDigit(peek())) {
        skipDigits();
    } else {
        return fail("a number has no digits", start);
    }
    if (peek() == '.') {
        ++m_at;
        if (!isDigit(peek()))
            return fail("a number has no digits after its point", start);
        skipDigits();
    }
    bool hasExponent = false;
    if (peek() == 'e' || peek() == 'E') {
        hasExponent = true;
        ++m_at;
        if (peek() == '+' || peek() == '-')
            ++m_at;
        if (!isDigit(peek()))
            return fail("a number has no digits in its exponent", start);
        skipDigits();
    }
    if (hasExponent || m_at - start >= kSafeNumberLength) {
        const auto* first = reinterpret_cast<const char*>(start);
        const auto* last = reinterpret_cast<const char*>(m_at);
        double value = 0;
        if (const auto [end, error] = std::from_chars(first, last, value);
            error != std::errc() || end != last)
            return fail("a number is beyond the range of a double", start);
    }
    return true;
}

bool Reader::literal(std::string_view word)
{
    if (static_cast<size_t>(m_end - m_at) < word.size()
        || std::string_view(reinterpret_cast<const char*>(m_at), word.size()) != word)
        return fail("there is no value where one is due");
    m_at += word.size();
    return true;
}

} // namespace

std::optional<JsonFault> findJsonFault(QByteArrayView text)
{
    return Reader(text).read();
}

} // namespace vantorel
