#pragma once

#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"

#include <vector>

namespace vantorel {

class OblenBoxAPIError;

enum class AccessRestrictionState {
    fullAccess,
    ipRestricted,
    /// Nothing is known: nobody is signed in, or the checks got no answer.
    logout,
};

/// The name of the case, for the log.
QString description(AccessRestrictionState state);

/// Knows whether the service lets the signed-in user connect from this network address.
class AccessRestrictionManager {
public:
    /// It has no `==`, so that `output` also tells of a state that was merely confirmed.
    struct Transition {
        AccessRestrictionState oldValue = AccessRestrictionState::logout;
        AccessRestrictionState current = AccessRestrictionState::logout;
    };

    static AccessRestrictionManager& shared();

    AccessRestrictionState state() const { return m_output->current; }
    bool isIPRestricted() const { return state() == AccessRestrictionState::ipRestricted; }
    const Published<Transition>& output() const { return m_output; }

    /// What the service said of the last restriction: the address that it refused.
    Published<std::optional<QString>> ipRestrictedString;

    /// Checks now, and whenever the login or the address changes, until `reset`. A further call adds no
    /// second set of subscriptions.
    void setupSubscriptions();

    /// Asks the service, up to three times, and ends when `state` has its answer or `reset` is called.
    /// The newest check replaces one that is under way, so an answer about the last address cannot decide.
    Task<> evaluateAccessRestriction();

    /// Any error other than `ipRestrict` is ignored.
    void setIPRestricted(const OblenBoxAPIError& error);

    /// At sign-out: ends the watching and the checks under way, and forgets what they found.
    void reset();

private:
    AccessRestrictionManager();

    void restartCheck();
    Task<> runCheck();
    Task<> checkWithRetries();
    Task<bool> askService();
    void releaseWaiting();
    void setState(AccessRestrictionState newState);

    Published<Transition> m_output;
    Subscription m_restrictionObserver;
    std::vector<Subscription> m_subscriptions;
    /// The callers of `evaluateAccessRestriction` that wait for the running check.
    std::vector<Deferred<>> m_waiting;
    TaskScope m_check;
};

} // namespace vantorel
