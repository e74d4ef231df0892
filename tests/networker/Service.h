#pragma once

#include "Networker/Networker.h"
#include "Platform/system/DistributedNotifications.h"
#include "tests/networker/Samples.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

namespace vantorel::test {

/// The client, a server that it talks to, and what the client has signalled.
class Service : public testing::Test {
protected:
    /// Tells the types of error apart, and their cases.
    static QString summary(const std::exception_ptr& failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const OblenBoxAPIError& error) {
            if (error.kind == OblenBoxAPIError::Kind::undefined)
                return "undefined: " + error.detail;
            return error.detail.isEmpty() ? error.code() : error.code() + ": " + error.detail;
        } catch (const MoyaError& error) {
            return describe(error).section('(', 0, 0)
                   + (error.cause ? '(' + summary(error.cause) + ')' : QString());
        } catch (const DecodingError& error) {
            return error.path.isEmpty() ? "DecodingError" : "DecodingError at " + error.path;
        } catch (const Error& error) {
            return typeName(error);
        }
    }

    /// "ok", or the summary of what the task throws.
    template <class T>
    static QString outcomeOf(Task<T> task)
    {
        try {
            run(std::move(task));
            return "ok";
        } catch (const Error&) {
            return summary(std::current_exception());
        }
    }

    template <class T>
    static QList<T> drain(Stream<T> stream)
    {
        QList<T> values;
        while (const auto value = run(stream.next()))
            values << *value;
        return values;
    }

    void answer(const QByteArray& body, int status = 200) { server.answer("*", "*", {status, body}); }

    TestServer server;
    Networker& api = Networker::shared();
    QStringList notifications;
    QStringList restrictedAddresses;

private:
    Subscription m_notifications = DistributedNotifications::shared().observe(
        [this](const QString& name, const QString&) { notifications << name; });
    Subscription m_restrictions = networkErrorIPRestricted().subscribe(
        [this](const OblenBoxAPIError& error) { restrictedAddresses << error.detail; });
};

} // namespace vantorel::test
