// Any text, held to the standard as every reader of outside JSON holds it before Qt's parser reads it. The
// check may refuse more than Qt does, never less, and what Qt writes back of a text it took passes it too.

#include "Platform/system/StrictJson.h"
#include "fuzz/Fuzzing.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace vantorel;

namespace {

/// Qt reads only objects and arrays; a bare value is read as the one element of an array.
std::optional<QJsonDocument> qtParse(const QByteArray& text)
{
    const bool isContainer = text.trimmed().startsWith('{') || text.trimmed().startsWith('[');
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(isContainer ? text : '[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || (!isContainer && document.array().size() != 1))
        return std::nullopt;
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    const auto fault = findJsonFault(text);
    if (fault) {
        if (fault->offset < 0 || fault->offset > text.size() || !*fault->reason)
            fuzz::fail("A refusal says nothing or points outside the text:", text);
        return 0;
    }
    const auto document = qtParse(text);
    if (!document)
        fuzz::fail("Taken although Qt's parser refuses it:", text);
    const QByteArray written = document->toJson(QJsonDocument::Compact);
    if (const auto rewritten = findJsonFault(written))
        fuzz::fail("What Qt writes of a valid text is refused:",
                   written + '\n' + rewritten->reason + " at " + QByteArray::number(rewritten->offset));
    return 0;
}
