#pragma once
#include <memory>
#include <mutex>

#include "Platform/Foundation/NSObject.h"

// The status-bar network-activity indicator of the HTTP client: while it is
// enabled, it is visible as long as at least one request operation is
// loading (counted from HTTPRequestOperationDidStartNotification and
// HTTPRequestOperationDidFinishNotification) or other code has raised the
// count. Disabled (the default), it is never visible, but the count is kept.
class NetworkActivityIndicatorManager : public NSObject {
public:
    NetworkActivityIndicatorManager();
    ~NetworkActivityIndicatorManager() override;

    // The one indicator; it counts operations from its first use on.
    static std::shared_ptr<NetworkActivityIndicatorManager> sharedManager();

    bool isEnabled() const;
    void setEnabled(bool enabled);

    long activityCount() const;
    void incrementActivityCount();
    // Never below zero.
    void decrementActivityCount();

    bool isNetworkActivityIndicatorVisible() const;

private:
    void observe();

    mutable std::mutex mutex_;
    bool enabled_ = false;
    long count_ = 0;
    std::shared_ptr<NSObject> startObserver_;
    std::shared_ptr<NSObject> finishObserver_;
};
