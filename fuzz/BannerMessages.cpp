// A console line of a banner's page, which any script of any frame can write, read as the page reads it for
// the banner's message handlers.

#include "Platform/system/StrictJson.h"
#include "Platform/web/engine/PageMessage.h"
#include "fuzz/Fuzzing.h"

using namespace vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList names{"driveAppClose", "scrollDetection"};
    // Most lines a page writes carry the mark; the first byte says whether this one does.
    if (size < 1)
        return 0;
    const QByteArray text = fuzz::bytesOf(data + 1, size - 1);
    const QString line = (data[0] & 1) ? kMessageMark + QString::fromUtf8(text) : QString::fromUtf8(text);

    const auto message = readPageMessage(line, names);
    if (!message)
        return 0;
    if (!names.contains(message->name))
        fuzz::fail("A message reached a handler that the page does not have:", message->name.toUtf8());
    if (findJsonFault(QStringView(line).sliced(kMessageMark.size()).toUtf8()))
        fuzz::fail("A message was read from a line that is not JSON:", text);
    // What the views read of a body.
    (void)message->body["hasScroll"].isBool();
    return 0;
}
