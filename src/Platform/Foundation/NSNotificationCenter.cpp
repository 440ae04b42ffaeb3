#include "Platform/Foundation/NSNotificationCenter.h"

#include <atomic>
#include <nlohmann/json.hpp>

NSNotification::NSNotification(std::string name, std::shared_ptr<NSObject> object)
    : NSNotification(std::move(name), std::move(object), Json()) {}

NSNotification::NSNotification(std::string name, std::shared_ptr<NSObject> object, const Json& userInfo)
    : name_(std::move(name)), object_(std::move(object)), userInfo_(std::make_unique<Json>(userInfo)) {}

NSNotification::~NSNotification() = default;

const Json& NSNotification::userInfo() const {
    return *userInfo_;
}

struct NSNotificationCenter::Registration {
    std::string name;  // empty: every name
    const NSObject* senderKey = nullptr;
    std::weak_ptr<NSObject> sender;
    const NSObject* observerKey = nullptr;  // the target, or the token
    bool hasTarget = false;
    std::weak_ptr<NSObject> target;
    std::shared_ptr<NSObject> token;  // kept so that its address is not reused while registered
    Callback callback;
    Executor queue;
    std::atomic<bool> removed{false};

    // Can never be called again.
    bool dead() const { return (hasTarget && target.expired()) || (senderKey && sender.expired()); }
    bool matches(const NSNotification& note) const {
        if (!name.empty() && name != note.name()) return false;
        if (senderKey && (senderKey != note.object().get() || sender.expired())) return false;
        return true;
    }
};

NSNotificationCenter::NSNotificationCenter() = default;
NSNotificationCenter::~NSNotificationCenter() = default;

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
    // Never destroyed: queue threads (a request completing, a store saving)
    // may still post while the process runs its exit handlers.
    static const auto* center = new std::shared_ptr<NSNotificationCenter>(std::make_shared<NSNotificationCenter>());
    return *center;
}

void NSNotificationCenter::add(std::shared_ptr<Registration> registration) {
    std::lock_guard<std::mutex> lock(mutex_);
    registrations_.push_back(std::move(registration));
}

void NSNotificationCenter::addObserver(const std::weak_ptr<NSObject>& observer, Callback callback,
                                       const std::string& name, const std::shared_ptr<NSObject>& sender) {
    const auto target = observer.lock();
    if (!target || !callback) return;
    auto registration = std::make_shared<Registration>();
    registration->name = name;
    registration->senderKey = sender.get();
    registration->sender = sender;
    registration->observerKey = target.get();
    registration->hasTarget = true;
    registration->target = observer;
    registration->callback = std::move(callback);
    add(std::move(registration));
}

std::shared_ptr<NSObject> NSNotificationCenter::addObserverForName(const std::string& name,
                                                                   const std::shared_ptr<NSObject>& sender,
                                                                   Executor queue, Callback block) {
    auto token = std::make_shared<NSObject>();
    if (!block) return token;
    auto registration = std::make_shared<Registration>();
    registration->name = name;
    registration->senderKey = sender.get();
    registration->sender = sender;
    registration->observerKey = token.get();
    registration->token = token;
    registration->callback = std::move(block);
    registration->queue = std::move(queue);
    add(std::move(registration));
    return token;
}

void NSNotificationCenter::postNotification(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    std::vector<std::shared_ptr<Registration>> matching, dead;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<Registration>> live;
        live.reserve(registrations_.size());
        for (auto& registration : registrations_) {
            if (registration->dead()) {
                registration->removed = true;
                dead.push_back(std::move(registration));
                continue;
            }
            if (registration->matches(*notification)) matching.push_back(registration);
            live.push_back(std::move(registration));
        }
        registrations_.swap(live);
    }
    dead.clear();  // their callbacks' captures are released outside the lock
    for (const auto& registration : matching) {
        if (registration->removed) continue;
        if (registration->hasTarget) {
            const auto target = registration->target.lock();
            if (!target) continue;
            registration->callback(*notification);
        } else if (registration->queue) {
            registration->queue([registration, notification] {
                if (!registration->removed) registration->callback(*notification);
            });
        } else {
            registration->callback(*notification);
        }
    }
}

void NSNotificationCenter::postNotificationName(const std::string& name) {
    postNotification(std::make_shared<NSNotification>(name, nullptr));
}

void NSNotificationCenter::postNotificationName(const std::string& name, const std::shared_ptr<NSObject>& sender) {
    postNotification(std::make_shared<NSNotification>(name, sender));
}

void NSNotificationCenter::postNotificationName(const std::string& name, const std::shared_ptr<NSObject>& sender,
                                                const Json& userInfo) {
    postNotification(std::make_shared<NSNotification>(name, sender, userInfo));
}

void NSNotificationCenter::removeMatching(const std::function<bool(const Registration&)>& match) {
    std::vector<std::shared_ptr<Registration>> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<Registration>> kept;
        kept.reserve(registrations_.size());
        for (auto& registration : registrations_) {
            if (match(*registration)) {
                registration->removed = true;
                removed.push_back(std::move(registration));
            } else {
                kept.push_back(std::move(registration));
            }
        }
        registrations_.swap(kept);
    }
}

void NSNotificationCenter::removeObserver(const NSObject* observer) {
    if (!observer) return;
    removeMatching([observer](const Registration& r) { return r.observerKey == observer; });
}

void NSNotificationCenter::removeObserver(const NSObject* observer, const std::string& name,
                                          const std::shared_ptr<NSObject>& sender) {
    if (!observer) return;
    removeMatching([&](const Registration& r) {
        return r.observerKey == observer && (name.empty() || r.name == name) &&
               (!sender || r.senderKey == sender.get());
    });
}
