#include "Platform/http/HttpAnswerReader.h"

namespace vantorel {
namespace {

// Bounds that no honest server comes near, so that a hostile one costs little memory and fails at once.
constexpr qsizetype kMaxLine = 16 << 10;
constexpr qsizetype kMaxHead = 64 << 10;
constexpr int kMaxFields = 100;
constexpr int kMaxInterimAnswers = 16;
constexpr qint64 kMaxChunk = qint64(1) << 30;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isTokenCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c)
           || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, isTokenCharacter);
}

/// The comma-separated elements of all fields of that name, trimmed and in lower case.
QByteArrayList elements(const HttpHeaders& fields, QByteArrayView name)
{
    QByteArrayList all;
    for (const QByteArray& value : fields.values(name)) {
        for (const QByteArray& element : value.split(',')) {
            if (const QByteArray trimmed = element.trimmed().toLower(); !trimmed.isEmpty())
                all << trimmed;
        }
    }
    return all;
}

/// A decimal number of at most 18 digits, so that it cannot overflow.
std::optional<qint64> decimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18 || !std::ranges::all_of(text, isDigit))
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

HttpAnswerReader::HttpAnswerReader(bool isForHead)
    : m_isForHead(isForHead)
{}

qsizetype HttpAnswerReader::read(QByteArrayView bytes, const Sink& onBody)
{
    qsizetype taken = 0;
    while (taken < bytes.size() && m_stage != Stage::complete && m_stage != Stage::failed) {
        const QByteArrayView rest = bytes.sliced(taken);
        if (isReadingLines()) {
            taken += readLine(rest);
            continue;
        }
        const qsizetype size =
            m_remaining ? qsizetype(std::min<qint64>(*m_remaining, rest.size())) : rest.size();
        onBody(rest.first(size));
        taken += size;
        if (!m_remaining)
            continue;
        *m_remaining -= size;
        if (*m_remaining == 0)
            m_stage = m_isChunked ? Stage::chunkEnd : Stage::complete;
    }
    return taken;
}

void HttpAnswerReader::readEnd()
{
    if (m_stage == Stage::body && !m_remaining)
        m_stage = Stage::complete;
    else if (m_stage != Stage::complete && m_stage != Stage::failed)
        fail(m_stage == Stage::statusLine && m_line.isEmpty() && m_interimCount == 0
                 ? "The server closed the connection without an answer"
                 : "The server closed the connection before the end of its answer");
}

bool HttpAnswerReader::isReadingLines() const
{
    return m_stage != Stage::body && m_stage != Stage::chunkData;
}

qsizetype HttpAnswerReader::readLine(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
    // The line break that ends a chunk comes at once; anything else there means the chunk was longer.
    const qsizetype limit = m_stage == Stage::chunkEnd ? 1 : kMaxLine;
    if (m_line.size() + part.size() > limit) {
        fail(m_stage == Stage::chunkEnd ? "A chunk is longer than its size said"
                                        : "A line of the answer's header is too long");
        return 0;
    }
    const qsizetype taken = end < 0 ? part.size() : end + 1;
    if (m_stage != Stage::chunkSize && m_stage != Stage::chunkEnd) {
        m_headSize += taken;
        if (m_headSize > kMaxHead) {
            fail("The answer's header is too long");
            return 0;
        }
    }
    m_line.append(part);
    if (end >= 0) {
        QByteArrayView line = m_line;
        if (line.endsWith('\r'))
            line.chop(1);
        takeLine(line);
        m_line.clear();
    }
    return taken;
}

void HttpAnswerReader::takeLine(QByteArrayView line)
{
    switch (m_stage) {
    case Stage::statusLine: takeStatusLine(line); break;
    case Stage::field:
    case Stage::trailer: takeField(line); break;
    case Stage::chunkSize: takeChunkSize(line); break;
    case Stage::chunkEnd:
        if (line.isEmpty())
            m_stage = Stage::chunkSize;
        else
            fail("A chunk is longer than its size said");
        break;
    default: break;
    }
}

void HttpAnswerReader::takeStatusLine(QByteArrayView line)
{
    // "HTTP/1.1 200 OK", where the reason may be empty or missing.
    const bool isWellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7])
                              && line[8] == ' ' && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11])
                              && (line.size() == 12 || line[12] == ' ');
    if (!isWellFormed || line[9] == '0') {
        fail("The answer does not begin with an HTTP status line");
        return;
    }
    m_isVersion10 = line[7] == '0';
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    m_fields = {};
    m_stage = Stage::field;
}

void HttpAnswerReader::takeField(QByteArrayView line)
{
    if (line.isEmpty()) {
        if (m_stage == Stage::trailer)
            m_stage = Stage::complete;
        else
            beginBody();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A line that goes on from the one before it is refused: readers disagree on what it means.
    if (colon < 0 || !isToken(line.first(colon))) {
        fail("A line of the answer's header is not a field");
        return;
    }
    // A control character would travel on with the value, into a cookie and from there into a request.
    const auto isControl = [](char c) { return (static_cast<uchar>(c) < 0x20 && c != '\t') || c == '\x7f'; };
    if (std::ranges::any_of(line, isControl)) {
        fail("A field of the answer's header holds a control character");
        return;
    }
    if (++m_fieldCount > kMaxFields) {
        fail("The answer's header has too many fields");
        return;
    }
    // A trailer can say nothing that we need.
    if (m_stage == Stage::field)
        m_fields.add(line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray());
}

void HttpAnswerReader::takeChunkSize(QByteArrayView line)
{
    qsizetype digits = 0;
    qint64 size = 0;
    for (; digits < line.size() && hexValue(line[digits]) >= 0; ++digits) {
        size = size * 16 + hexValue(line[digits]);
        if (size > kMaxChunk) {
            fail("A chunk is larger than it may be");
            return;
        }
    }
    // An extension may follow the size, and says nothing that we need.
    QByteArrayView rest = line.sliced(digits);
    while (rest.startsWith(' ') || rest.startsWith('\t'))
        rest = rest.sliced(1);
    if (digits == 0 || (!rest.isEmpty() && !rest.startsWith(';'))) {
        fail("A chunk's size is not a number");
        return;
    }
    if (size == 0) {
        m_headSize = 0;
        m_fieldCount = 0;
        m_stage = Stage::trailer;
        return;
    }
    m_remaining = size;
    m_stage = Stage::chunkData;
}

void HttpAnswerReader::beginBody()
{
    if (m_status < 200) {
        // The server will send another answer when it is done; one that changes protocols is not ours.
        if (m_status == 101 || ++m_interimCount > kMaxInterimAnswers) {
            fail("The server answered with an unexpected interim status");
            return;
        }
        m_headSize = 0;
        m_fieldCount = 0;
        m_stage = Stage::statusLine;
        return;
    }

    m_head = HttpResponse{.statusCode = m_status, .headers = m_fields};
    m_closesConnection = m_isVersion10 || elements(m_fields, "Connection").contains("close");
    m_headSize = 0;
    m_fieldCount = 0;
    if (m_isForHead || m_status == 204 || m_status == 304) {
        m_stage = Stage::complete;
        return;
    }
    // Nothing here asks for a compressed answer, so a compressed one would pass for the data itself.
    if (const QByteArrayList codings = elements(m_fields, "Content-Encoding");
        !std::ranges::all_of(codings, [](const QByteArray& coding) { return coding == "identity"; })) {
        fail("The answer is compressed, which was not asked for");
        return;
    }

    if (const QByteArrayList codings = elements(m_fields, "Transfer-Encoding"); !codings.isEmpty()) {
        if (codings != QByteArrayList{"chunked"}) {
            fail("The answer's transfer coding is not chunked");
            return;
        }
        // A length beside the chunks means the two ends may not agree on where the answer ends.
        m_closesConnection = m_closesConnection || m_fields.value("Content-Length").has_value();
        m_isChunked = true;
        m_stage = Stage::chunkSize;
        return;
    }

    const QByteArrayList lengths = elements(m_fields, "Content-Length");
    if (lengths.isEmpty()) {
        m_closesConnection = true;
        m_stage = Stage::body;
        return;
    }
    const std::optional<qint64> length = decimal(lengths.first());
    if (!length
        || std::ranges::any_of(lengths, [&](const QByteArray& other) { return other != lengths.first(); })) {
        fail("The answer's length is not a number");
        return;
    }
    m_contentLength = length;
    m_remaining = length;
    m_stage = *length == 0 ? Stage::complete : Stage::body;
}

void HttpAnswerReader::fail(const QString& reason)
{
    m_stage = Stage::failed;
    m_failure = reason;
    m_line.clear();
    m_line.squeeze();
}

} // namespace vantorel
