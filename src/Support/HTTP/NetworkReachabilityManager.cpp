#include "Support/HTTP/NetworkReachabilityManager.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformReachability.h"

NetworkReachabilityManager::NetworkReachabilityManager() = default;

NetworkReachabilityManager::~NetworkReachabilityManager() {
    if (observer_) NSNotificationCenter::defaultCenter()->removeObserver(observer_);
}

std::shared_ptr<NetworkReachabilityManager> NetworkReachabilityManager::sharedManager() {
    // The notification center is made first so that it outlives this object
    // at exit (the destructor unregisters from it).
    static const auto manager = [] {
        NSNotificationCenter::defaultCenter();
        return std::make_shared<NetworkReachabilityManager>();
    }();
    return manager;
}

bool NetworkReachabilityManager::isMonitoring() const {
    std::lock_guard lock(mutex_);
    return observer_ != nullptr;
}

void NetworkReachabilityManager::startMonitoring() {
    stopMonitoring();
    std::weak_ptr<NetworkReachabilityManager> weak = self<NetworkReachabilityManager>();
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        PlatformReachabilityDidChangeNotification, nullptr, nullptr,
        bindWeak(weak, &NetworkReachabilityManager::update, false));
    {
        std::lock_guard lock(mutex_);
        observer_ = std::move(observer);
    }
    update(true);
}

void NetworkReachabilityManager::stopMonitoring() {
    std::shared_ptr<NSObject> observer;
    {
        std::lock_guard lock(mutex_);
        observer = std::move(observer_);
    }
    if (observer) NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

void NetworkReachabilityManager::setReachabilityStatusChangeBlock(
    std::function<void(NetworkReachabilityStatus)> block) {
    std::lock_guard lock(mutex_);
    block_ = std::move(block);
}

void NetworkReachabilityManager::update(bool always) {
    std::lock_guard lock(mutex_);
    if (!observer_) return;
    // The device's current status rather than the one posted: posts from
    // different threads may arrive out of order. Deliveries are queued under
    // the lock so they keep the order of the changes.
    const auto status = static_cast<NetworkReachabilityStatus>(PlatformReachability::status());
    const auto previous = status_.exchange(status);
    if (always || previous != status) deliver(status);
}

void NetworkReachabilityManager::deliver(NetworkReachabilityStatus status) {
    auto manager = self<NetworkReachabilityManager>();
    dispatch_async(dispatch_get_main_queue(), [manager, status] {
        std::function<void(NetworkReachabilityStatus)> block;
        {
            std::lock_guard lock(manager->mutex_);
            block = manager->block_;
        }
        if (block) block(status);
        NSNotificationCenter::defaultCenter()->postNotificationName(
            NetworkReachabilityDidChangeNotification, manager,
            Json{{NetworkReachabilityNotificationStatusItem, static_cast<int>(status)}});
    });
}
