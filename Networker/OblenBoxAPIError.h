#pragma once

#include "Common/Item.h"
#include "Platform/system/Subject.h"

#include <exception>

namespace vantorel {

/// Why the service refused a call, in a sentence for the user that the log reads too.
class OblenBoxAPIError : public Error {
public:
    enum class Kind {
        accessDenied,
        resourceAlreadyExist,
        overMaxFileSize,
        ipRestrict,
        undefined,
        http,
        internalServerError,
        invalidParameter,
        serviceUnavailable,
        operationNotSupported,
        notFound,
        duplicateName,
        exceedCapacity,
        overTotalPathLength,
        invalidResourceName,
        resourceHasVirus,
        unsupportedMediaTypeDowload,
        unsupportedMediaTypeUpload,
        lockedFile,
        alreadyLockedFile,
        pathConflict,
        forbidden,
        urlLinkInaccessibleOrDeleted,
        badRequest,
        writePermissionNeeded,
        unauthorized,
    };

    /// From the "code" and "description" of an error body.
    OblenBoxAPIError(const QString& code, const std::optional<QString>& description);

    /// For the cases that carry nothing.
    explicit OblenBoxAPIError(Kind failure);

    static OblenBoxAPIError accessDenied(bool aclDenied);
    static OblenBoxAPIError resourceAlreadyExist(std::optional<Item> existing);
    static OblenBoxAPIError overMaxFileSize(const QString& limit);
    static OblenBoxAPIError ipRestrict(const QString& address);
    /// `cause` is for the log alone.
    static OblenBoxAPIError undefined(const QString& code, const QString& cause = {});
    static OblenBoxAPIError http(int statusCode, Item item);

    QString errorDescription() const;
    /// The same sentence as `errorDescription`.
    QString debugDescription() const;
    /// The service's code of the case: for `undefined` the code as it came, for `http` "http".
    QString code() const;

    bool isDuplicatedNameError() const;
    std::optional<Item> duplicatedItem() const;

    bool operator==(const OblenBoxAPIError& other) const;

    Kind kind;
    /// The size limit of `overMaxFileSize`, the address of `ipRestrict`, the code of `undefined`.
    QString detail;
    /// Of `accessDenied`.
    bool aclDenied = false;
    /// Of `http`.
    int statusCode = 0;
    /// Of `http` and `resourceAlreadyExist`.
    std::optional<Item> item;
    /// Of `undefined`: the failure of the request itself, if there was one, so that a caller can tell an
    /// unreachable service from one that answered nonsense.
    std::exception_ptr underlying;

private:
    /// Of `undefined`: why, for the log alone.
    QString m_cause;

    OblenBoxAPIError(Kind failure, const QString& text, const QString& cause = {});
    /// Sets what `describe` gives from the fields as they now are.
    void describeForTheLog();
    static OblenBoxAPIError fromCode(const QString& code, const std::optional<QString>& description);
};

/// Sent for each answer that maps to `ipRestrict`, before its caller gets the failure.
Subject<OblenBoxAPIError>& networkErrorIPRestricted();

} // namespace vantorel
