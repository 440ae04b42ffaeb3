#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class NSNotification;
class NSOperationQueue;
class ZUNOperation;

// Starts upload operations one at a time on a queue of its own and keeps each
// submitted one until an observed announcement names its identifier, so a
// failed one can be sent again. It relies only on the operation's identifier,
// its copy and the notifications it posts (user info "identifier").
//
// No identifier is ever uploaded twice at once: a submission or a resend is
// dropped while an operation of that identifier waits, runs, or is still in
// flight (ZUNOperation::isInFlight).
//
// Threads: main thread only (a debug check stops other callers); listener
// callbacks run on the thread that posted the notification.
class ZUNUploadManager : public NSObject {
public:
    using Listener = std::function<void(const NSNotification& notification)>;

    static std::shared_ptr<ZUNUploadManager> manager();
    ZUNUploadManager();
    ~ZUNUploadManager() override;

    void createQueue();
    void sendOperation(const std::shared_ptr<ZUNOperation>& operation);
    void resendOperationWithIdentifier(const std::string& identifier);
    void cancelAll();
    // Only the first callback for a name counts.
    void shouldListenNotification(const std::string& name, Listener block);
    void notificationFunction(const NSNotification& notification);

    std::shared_ptr<NSOperationQueue> queue() const { return queue_; }
    // The kept operations, in submission order.
    std::vector<std::shared_ptr<ZUNOperation>> operations() const { return operations_; }

private:
    bool identifierIsBusy(const std::string& identifier) const;

    std::shared_ptr<NSOperationQueue> queue_;
    std::map<std::string, Listener> notificationDictionary_;
    std::vector<std::shared_ptr<ZUNOperation>> operations_;
};
