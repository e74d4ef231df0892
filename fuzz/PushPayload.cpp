// A message from the push channel, read as the push manager reads it, and described as its log line does.

#include "Common/SyncMessage.h"
#include "fuzz/Fuzzing.h"

using namespace vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto message = fromJson<SyncMessage>(fuzz::bytesOf(data, size));
        message.topic = "oblen/users/fuzz";
        (void)message.description();
        fuzz::expectRoundTrip(message);
    } catch (const DecodingError& error) {
        // The refusal goes into the log with its key path, which the sender wrote.
        (void)describe(error);
    }
    return 0;
}
