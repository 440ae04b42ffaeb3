#include "Platform/Foundation/NSObject.h"

NSObject::~NSObject() {
    // Associated values may own objects whose destructors look at this one's
    // associations; release them outside the lock.
    std::map<const void*, std::any> dying;
    {
        std::lock_guard<std::mutex> lock(associationsMutex_);
        dying.swap(associations_);
    }
}

void NSObject::setAssociatedObject(const void* key, std::any value) {
    std::any old;
    std::lock_guard<std::mutex> lock(associationsMutex_);
    auto it = associations_.find(key);
    if (it != associations_.end()) {
        old = std::move(it->second);
        if (value.has_value())
            it->second = std::move(value);
        else
            associations_.erase(it);
    } else if (value.has_value()) {
        associations_.emplace(key, std::move(value));
    }
}

std::any NSObject::associatedObject(const void* key) const {
    std::lock_guard<std::mutex> lock(associationsMutex_);
    auto it = associations_.find(key);
    return it == associations_.end() ? std::any() : it->second;
}

void NSObject::removeAssociatedObjects() {
    std::map<const void*, std::any> dying;
    std::lock_guard<std::mutex> lock(associationsMutex_);
    dying.swap(associations_);
}
