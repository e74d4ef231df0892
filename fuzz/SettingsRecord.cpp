// The settings record as it is read back from the user's defaults, which another program of the user's
// may have written.

#include "fuzz/Fuzzing.h"
#include "settings/SettingsData.h"

using namespace vantorel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::usePrivateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    if (const auto settings = SettingsData::fromRawValue(text)) {
        const QString written = settings->rawValue();
        const auto reread = SettingsData::fromRawValue(written);
        if (!reread || reread->rawValue() != written)
            fuzz::fail("The settings change when they are read back:", written.toUtf8());
        (void)settings->replacingLoginInfoField("r1").rawValue();
    }
    return 0;
}
