#include "Networker/OblenBoxAPIError.h"

#include "Common/CommonConstants.h"
#include "Common/Formats.h"
#include "Common/Localization.h"

#include <QRegularExpression>

namespace vantorel {
namespace {

using Kind = OblenBoxAPIError::Kind;

struct Case {
    Kind kind;
    /// The service's code.
    const char* code;
    const char* messageKey;
};

constexpr auto kCases = std::to_array<Case>({
    {Kind::accessDenied, "ACCESS_DENIED", "IDS_SYNC_FAIL_NOSUPPORT"},
    {Kind::resourceAlreadyExist, "RESOURCE_ALREADY_EXIST", "SYNC_RES_ALREADY_EXIST"},
    {Kind::overMaxFileSize, "OVER_MAX_FILE_SIZE", "OVER_MAX_FILE_SIZE"},
    {Kind::ipRestrict, "IP_ADDRESS_RESTRICTED", nullptr},
    {Kind::internalServerError, "INTERNAL_SERVER_ERROR", "error_foldershare_instance"},
    {Kind::invalidParameter, "INVALID_PARAMETER", "tray_syncerror_parentfolder"},
    {Kind::serviceUnavailable, "SERVICE_UNAVAILABLE", "error_foldershare_instance"},
    {Kind::operationNotSupported, "OPERATION_NOT_SUPPORTED", "IDS_SYNC_FAIL_NOSUPPORT"},
    {Kind::notFound, "NOT_FOUND", "IDS_SYNC_FAIL_LOG_ALREADY"},
    {Kind::duplicateName, "DUPLICATE_NAME", "SYNC_RES_ALREADY_EXIST"},
    {Kind::exceedCapacity, "EXCEED_CAPACITY", "IDS_SYNC_FAIL_LOG_LIMIT"},
    {Kind::overTotalPathLength, "OVER_TOTAL_PATH_LENGTH", "alert_name_inline_totalpath"},
    {Kind::invalidResourceName, "INVALID_RESOURCE_NAME", "tray_syncerror_changename"},
    {Kind::resourceHasVirus, "RESOURCE_HAS_VIRUS", "IDS_SYNCMALWAREFILEFAILED"},
    {Kind::unsupportedMediaTypeDowload, "UNSUPPORTED_MEDIA_TYPE", "IDS_SYNCFAILED4DOWNLOADLIMITEDFILE"},
    {Kind::unsupportedMediaTypeUpload, "UNSUPPORTED_MEDIA_TYPE", "IDS_SYNCFAILED4UPLOADLIMITEDFILE"},
    {Kind::lockedFile, "LOCKED_FILE", "IDS_SYNC_FAIL_NOT_ALLOWED_LOCK_FILE"},
    {Kind::alreadyLockedFile, "ALREADY_LOCKED_FILE", "IDS_SYNC_FAIL_NOT_ALLOWED_LOCK_FILE"},
    {Kind::pathConflict, "PATH_CONFLICT", "tray_syncerror_usingtrash"},
    {Kind::forbidden, "FORBIDDEN", "error_external_limit"},
    {Kind::urlLinkInaccessibleOrDeleted, "URL_LINK_INACCESSIBLE_OR_DELETED", "IDS_SYNC_FAIL_LOG_DELETE"},
    {Kind::badRequest, "BAD_REQUEST", "IDS_SYNC_FAIL_NOSUPPORT"},
    {Kind::writePermissionNeeded, "WRITE_PERMISSION_NEEDED", "IDS_ERROR_CHECK_SYNC_CAUSE2"},
    {Kind::unauthorized, "UNAUTHORIZED", "alert_no_connection_info"},
});

/// Null for `undefined` and `http`, which the service has no code for.
const Case* caseOf(Kind kind)
{
    const auto found = std::ranges::find(kCases, kind, &Case::kind);
    return found == kCases.end() ? nullptr : &*found;
}

QString messageOf(Kind kind)
{
    return localized(caseOf(kind)->messageKey);
}

/// The service ends a description with the value that it is about.
QString lastPiece(const QString& description)
{
    return description.split(": ").last();
}

QString sizeLimitIn(const QString& description)
{
    static const QRegularExpression integer(R"(\A[+-]?[0-9]+\z)");
    const QString piece = lastPiece(description);
    bool fits = false;
    const qint64 bytes = piece.toLongLong(&fits);
    return fits && integer.match(piece).hasMatch() ? toGBSizeLimit(bytes, 0) : QString();
}

QString httpMessage(int statusCode, const std::optional<Item>& item)
{
    switch (statusCode) {
    case 401: return localized("noti_network_disconnect");
    case 403: return messageOf(Kind::accessDenied);
    case 404: return messageOf(Kind::notFound);
    case 415:
        return messageOf(item && item->fileStatus == CommonConstants::FileStatus::virus
                             ? Kind::resourceHasVirus
                             : Kind::unsupportedMediaTypeDowload);
    default: return "HTTP Error with status code: " + QString::number(statusCode);
    }
}

} // namespace

OblenBoxAPIError::OblenBoxAPIError(const QString& code, const std::optional<QString>& description)
    : OblenBoxAPIError(fromCode(code, description))
{}

OblenBoxAPIError::OblenBoxAPIError(Kind failure)
    : OblenBoxAPIError(failure, {})
{}

OblenBoxAPIError::OblenBoxAPIError(Kind failure, const QString& text, const QString& cause)
    : Error({})
    , kind(failure)
    , detail(text)
    , m_cause(cause)
{
    describeForTheLog();
}

void OblenBoxAPIError::describeForTheLog()
{
    // The log reads as the user does; what the user is not shown, the failure under it, follows.
    const QString message = debugDescription();
    static_cast<Error&>(*this) = Error(m_cause.isEmpty() ? message : message + " (" + m_cause + ')');
}

OblenBoxAPIError OblenBoxAPIError::fromCode(const QString& code, const std::optional<QString>& description)
{
    const auto found = std::ranges::find_if(kCases, [&](const Case& each) { return code == each.code; });
    if (found == kCases.end())
        return undefined(code);

    switch (found->kind) {
    case Kind::accessDenied: return accessDenied(description == "Access is denied");
    case Kind::overMaxFileSize: return overMaxFileSize(sizeLimitIn(description.value_or("")));
    case Kind::ipRestrict: return ipRestrict(description ? lastPiece(*description) : "Unknown IP");
    case Kind::unsupportedMediaTypeDowload:
        return OblenBoxAPIError(description == "Upload" ? Kind::unsupportedMediaTypeUpload : found->kind);
    default: return OblenBoxAPIError(found->kind);
    }
}

OblenBoxAPIError OblenBoxAPIError::accessDenied(bool aclDenied)
{
    OblenBoxAPIError error(Kind::accessDenied);
    error.aclDenied = aclDenied;
    error.describeForTheLog();
    return error;
}

OblenBoxAPIError OblenBoxAPIError::resourceAlreadyExist(std::optional<Item> existing)
{
    OblenBoxAPIError error(Kind::resourceAlreadyExist);
    error.item = std::move(existing);
    return error;
}

OblenBoxAPIError OblenBoxAPIError::overMaxFileSize(const QString& limit)
{
    return {Kind::overMaxFileSize, limit};
}

OblenBoxAPIError OblenBoxAPIError::ipRestrict(const QString& address)
{
    return {Kind::ipRestrict, address};
}

OblenBoxAPIError OblenBoxAPIError::undefined(const QString& code, const QString& cause)
{
    return {Kind::undefined, code, cause};
}

OblenBoxAPIError OblenBoxAPIError::http(int statusCode, Item item)
{
    OblenBoxAPIError error(Kind::http);
    error.statusCode = statusCode;
    error.item = std::move(item);
    error.describeForTheLog();
    return error;
}

QString OblenBoxAPIError::errorDescription() const
{
    switch (kind) {
    case Kind::accessDenied: return aclDenied ? localized("error_foldershare_instance") : messageOf(kind);
    case Kind::overMaxFileSize: return messageOf(kind).replace("{{ size }}", detail);
    case Kind::ipRestrict: return "허용하지 않은 IP입니다: " + detail;
    case Kind::undefined: return localized("Build Tree occur temp error");
    case Kind::http: return httpMessage(statusCode, item);
    default: return messageOf(kind);
    }
}

QString OblenBoxAPIError::debugDescription() const
{
    return errorDescription();
}

QString OblenBoxAPIError::code() const
{
    switch (kind) {
    case Kind::undefined: return detail;
    case Kind::http: return "http";
    default: return caseOf(kind)->code;
    }
}

bool OblenBoxAPIError::isDuplicatedNameError() const
{
    return kind == Kind::resourceAlreadyExist || kind == Kind::duplicateName
           || kind == Kind::invalidResourceName;
}

std::optional<Item> OblenBoxAPIError::duplicatedItem() const
{
    return kind == Kind::resourceAlreadyExist ? item : std::nullopt;
}

bool OblenBoxAPIError::operator==(const OblenBoxAPIError& other) const
{
    return kind == other.kind && detail == other.detail && aclDenied == other.aclDenied
           && statusCode == other.statusCode && item == other.item;
}

Subject<OblenBoxAPIError>& networkErrorIPRestricted()
{
    static Subject<OblenBoxAPIError> subject;
    return subject;
}

} // namespace vantorel
