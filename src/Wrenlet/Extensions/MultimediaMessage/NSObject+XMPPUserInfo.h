#pragma once
#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

// A mutable dictionary of any values (streams, stanzas, responses, data)
// under text keys. Thread-safe: every call takes its lock.
class XMPPUserInfo {
public:
    void setObject(const std::string& key, std::any value);
    // An empty value when the key is absent.
    std::any objectForKey(const std::string& key) const;
    // The value as T; none when absent or of another type.
    template <typename T>
    std::optional<T> valueForKey(const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        if (const T* value = std::any_cast<T>(&it->second)) return *value;
        return std::nullopt;
    }
    void removeObjectForKey(const std::string& key);
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::any> values_;
};

// The user-info dictionary any object can carry (held strongly, as an
// associated value of the object): made empty on the first read, replaced by
// the setter. Safe from any thread.
std::shared_ptr<XMPPUserInfo> xmppUserInfo(NSObject& object);
void setXmppUserInfo(NSObject& object, std::shared_ptr<XMPPUserInfo> userInfo);
