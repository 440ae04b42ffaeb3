#pragma once
#include <any>
#include <map>
#include <memory>
#include <mutex>

// Root of every platform and app object. Objects live in std::shared_ptr;
// weak references are std::weak_ptr. Associated objects live and die with
// the object they are attached to.
class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    // Associated objects keyed by the address of a static key, as the
    // categories on platform classes use them. Setting an empty value removes it.
    void setAssociatedObject(const void* key, std::any value);
    std::any associatedObject(const void* key) const;
    template <typename T>
    T* associatedValue(const void* key) {
        std::lock_guard<std::mutex> lock(associationsMutex_);
        auto it = associations_.find(key);
        return it == associations_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    void removeAssociatedObjects();

    // shared_from_this cast to the concrete type.
    template <typename T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <typename T>
    std::shared_ptr<const T> self() const {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }

private:
    mutable std::mutex associationsMutex_;
    std::map<const void*, std::any> associations_;
};
