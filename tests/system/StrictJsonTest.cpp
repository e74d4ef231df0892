#include "Platform/system/StrictJson.h"

#include "Platform/system/Codable.h"
#include "tests/networker/Samples.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

using testing::HasSubstr;

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

/// Every kind of text that Qt's parser takes although JSON does not, and a few that both refuse.
TEST(StrictJson, RefusesWhatTheStandardRefusesAndSaysWhereInItsOwnWords)
{
    const std::tuple<QByteArray, qsizetype, const char*> cases[]{
        {"[1.]", 1, "no digits after its point"},
        {"[.2]", 1, "no value"},
        {"[-.123]", 1, "no digits"},
        {"[2.e3]", 1, "no digits after its point"},
        {"[1e]", 1, "no digits in its exponent"},
        {"[01]", 1, "starts with a zero"},
        {"[-01]", 1, "starts with a zero"},
        {"[+1]", 1, "no value"},
        {"[1e400]", 1, "beyond the range"},
        {"[-1e-400]", 1, "beyond the range"},
        {"[1" + QByteArray(400, '0') + "]", 1, "beyond the range"},
        {"[\"a\x01\"]", 3, "control character"},
        {"[\"a\nb\"]", 3, "control character"},
        {"{\"a\":\"\tb\"}", 6, "control character"},
        {QByteArray("[\"\0\"]", 5), 2, "control character"},
        {R"(["u\a1"])", 3, "unknown escape"},
        {R"(["\x00"])", 2, "unknown escape"},
        {R"(["\'"])", 2, "unknown escape"},
        {R"(["\u12G4"])", 2, "malformed \\u escape"},
        {R"(["\u12"])", 2, "malformed \\u escape"},
        {R"(["\uD800"])", 2, "lone surrogate"},
        {R"(["\uD800x"])", 2, "lone surrogate"},
        {R"(["\uD800\n"])", 2, "lone surrogate"},
        {R"(["\uD800\uD800"])", 2, "lone surrogate"},
        {R"(["\uDC00"])", 2, "lone surrogate"},
        {R"(["\uDC00\uD800"])", 2, "lone surrogate"},
        {"[\"\xff\"]", 2, "not UTF-8"},
        {"[\"\xc0\xaf\"]", 2, "not UTF-8"},         // overlong "/"
        {"[\"\xe0\x80\xaf\"]", 2, "not UTF-8"},     // overlong "/"
        {"[\"\xed\xa0\x80\"]", 2, "not UTF-8"},     // a surrogate
        {"[\"\xf4\x90\x80\x80\"]", 2, "not UTF-8"}, // beyond U+10FFFF
        {"[\"\xe2\x82\"]", 2, "not UTF-8"},         // cut short
        {"[\"\x80\"]", 2, "not UTF-8"},
        {"[\xc3\xa9]", 1, "no value"},
        {"\xef\xbb\xbf{}", 0, "no value"},
        {"{} {}", 3, "more after the value"},
        {"[]x", 2, "more after the value"},
        {QByteArray("[1]\0", 4), 3, "more after the value"},
        {"{}\f", 2, "more after the value"},
        {"[1,]", 3, "no value"},
        {"[1 2]", 3, "comma or its end"},
        {"{\"a\":1,}", 7, "no name"},
        {"{\"a\" 1}", 5, "colon"},
        {"{1:1}", 1, "no name"},
        {"[{]}", 2, "no name"},
        {"{\"a\":[}", 6, "no value"},
        {"[{}]]", 4, "more after the value"},
        {"[nul]", 1, "no value"},
        {"[True]", 1, "no value"},
        {"[\"abc", 1, "no end"},
        {"[", 1, "ends where a value is due"},
        {"", 0, "ends where a value is due"},
        {" \n", 2, "ends where a value is due"},
        {nested(kJsonDepthLimit + 1), kJsonDepthLimit, "nested too deep"},
    };
    for (const auto& [text, offset, reason] : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        const auto fault = findJsonFault(text);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->offset, offset);
        EXPECT_THAT(fault->reason, HasSubstr(reason));

        // The same refusal as any other broken text, with nothing of the text in it.
        try {
            parseJson(text);
            ADD_FAILURE() << "parsed";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind, DecodingError::Kind::dataCorrupted);
            EXPECT_EQ(describe(error),
                      QString("Not valid JSON: %1 at byte %2").arg(fault->reason).arg(fault->offset));
        }
    }
}

TEST(StrictJson, TakesEveryShapeThatTheServiceAndThePeersSend)
{
    using namespace samples;
    QByteArrayList texts{
        "1",
        "-0",
        R"("text")",
        " null ",
        "true",
        "[false]",
        "{}",
        "[]",
        " \t\r\n[ \t\r\n{ \t\r\n} \t\r\n] \t\r\n",
        QByteArray("[0, -0.0, 1E5, 1e+5, 2.5E-3, 0e99999, 1.7976931348623157e308, 5e-324, "
                   "123456789012345678901234567890]"),
        R"(["\"\\\/\b\f\n\r\t", "\u0000\u001F\u00e9\uFFFF\uD83D\uDE00\uDBFF\uDFFF"])",
        "[\"\x7f \xc3\xa9 \xe2\x82\xac \xef\xbf\xbf \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\"]",
        R"({"a": {"b": [{"c": [[], {}]}]}, "a": 2})",
        nested(kJsonDepthLimit),
        "[" + QByteArray(kJsonDepthLimit - 1, '{').replace("{", "{\"k\":") + "1"
            + QByteArray(kJsonDepthLimit - 1, '}') + "]",
    };
    for (const QByteArray& record :
         {member, userInfo, file, linkSetting, domainSetting, collaboDrive, shareDrive, sharedFolder, drive,
          userDetail, serviceFunction, user, notification, banner})
        texts << record << jsonText(parseJson(record)) << page("files", record);
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        const auto fault = findJsonFault(text);
        EXPECT_FALSE(fault) << fault->reason << " at " << fault->offset;
    }
}

} // namespace
} // namespace vantorel::test
