#include "Support/HTTP/NetworkActivityIndicatorManager.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Support/HTTP/HTTPRequestOperation.h"

NetworkActivityIndicatorManager::NetworkActivityIndicatorManager() = default;

NetworkActivityIndicatorManager::~NetworkActivityIndicatorManager() {
    const auto center = NSNotificationCenter::defaultCenter();
    if (startObserver_) center->removeObserver(startObserver_);
    if (finishObserver_) center->removeObserver(finishObserver_);
}

std::shared_ptr<NetworkActivityIndicatorManager> NetworkActivityIndicatorManager::sharedManager() {
    static const auto manager = [] {
        auto created = std::make_shared<NetworkActivityIndicatorManager>();
        created->observe();
        return created;
    }();
    return manager;
}

void NetworkActivityIndicatorManager::observe() {
    std::weak_ptr<NetworkActivityIndicatorManager> weak = self<NetworkActivityIndicatorManager>();
    const auto center = NSNotificationCenter::defaultCenter();
    startObserver_ =
        center->addObserverForName(HTTPRequestOperationDidStartNotification, nullptr, nullptr,
                                   bindWeak(weak, &NetworkActivityIndicatorManager::incrementActivityCount));
    finishObserver_ =
        center->addObserverForName(HTTPRequestOperationDidFinishNotification, nullptr, nullptr,
                                   bindWeak(weak, &NetworkActivityIndicatorManager::decrementActivityCount));
}

bool NetworkActivityIndicatorManager::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void NetworkActivityIndicatorManager::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

long NetworkActivityIndicatorManager::activityCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void NetworkActivityIndicatorManager::incrementActivityCount() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void NetworkActivityIndicatorManager::decrementActivityCount() {
    std::lock_guard lock(mutex_);
    if (count_ > 0) --count_;
}

bool NetworkActivityIndicatorManager::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    return enabled_ && count_ > 0;
}
