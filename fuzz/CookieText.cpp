// The session's cookies as text, which comes from the auth host's answers and from the secret store.

#include "Networker/CookieText.h"

#include "fuzz/Fuzzing.h"

using namespace vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    for (const QString& line : text.split('\n')) {
        if (const auto cookie = toCookie(line, "localhost")) {
            // A cookie that was accepted never carries a line break into a request's headers.
            const QByteArray header = cookie->toRawForm(QNetworkCookie::NameAndValueOnly);
            if (header.contains('\n') || header.contains('\r'))
                fuzz::fail("A cookie carries a line break:", header);
        }
    }
    (void)getMapFromCookieString(text, {"NEO_SES", "OBLEN_RE_LOC"});
    return 0;
}
