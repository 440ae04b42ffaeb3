#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// One posted event: a name, the posting object (may be null) and a user-info
// value (a JSON object, or null when none was given).
class NSNotification : public NSObject {
public:
    NSNotification(std::string name, std::shared_ptr<NSObject> object);
    NSNotification(std::string name, std::shared_ptr<NSObject> object, const Json& userInfo);
    ~NSNotification() override;

    const std::string& name() const { return name_; }
    const std::shared_ptr<NSObject>& object() const { return object_; }
    const Json& userInfo() const;

private:
    std::string name_;
    std::shared_ptr<NSObject> object_;
    std::unique_ptr<Json> userInfo_;
};

// Synchronous publish/subscribe by name.
//
// A post reaches, on the posting thread and in registration order, every
// observer registered before the post began whose name matches (an empty name
// observes every name) and whose sender filter (when given) is the posting
// object itself. Observers with a target hold it weakly: the callback runs
// only while the target lives (the target is kept alive during the call), and
// registrations of dead targets are pruned before each post. Observers may be
// added and removed from any thread and from inside a callback: one removed
// during a post is not called afterwards in that post; one added during a post
// first hears the next post.
class NSNotificationCenter : public NSObject {
public:
    using Callback = std::function<void(const NSNotification&)>;
    // Runs a delivery elsewhere (a queue); see addObserverForName.
    using Executor = std::function<void(std::function<void()>)>;

    static std::shared_ptr<NSNotificationCenter> defaultCenter();

    // Observer with a weak target. sender: only posts by that object (null:
    // every sender); a sender that dies no longer matches anything.
    void addObserver(const std::weak_ptr<NSObject>& observer, Callback callback, const std::string& name,
                     const std::shared_ptr<NSObject>& sender = nullptr);
    // Calls a member function of the target.
    template <typename T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*method)(const NSNotification&),
                     const std::string& name, const std::shared_ptr<NSObject>& sender = nullptr) {
        std::weak_ptr<T> weak = observer;
        addObserver(
            std::weak_ptr<NSObject>(observer),
            [weak, method](const NSNotification& note) {
                if (auto target = weak.lock()) ((*target).*method)(note);
            },
            name, sender);
    }

    // Block observer. The center keeps it until removeObserver(token) with the
    // token returned. queue: null delivers on the posting thread; otherwise
    // each delivery is handed to it (for example a dispatch queue's async),
    // and is skipped when the observer was removed before it runs.
    std::shared_ptr<NSObject> addObserverForName(const std::string& name, const std::shared_ptr<NSObject>& sender,
                                                 Executor queue, Callback block);

    void postNotification(const std::shared_ptr<NSNotification>& notification);
    void postNotificationName(const std::string& name);
    void postNotificationName(const std::string& name, const std::shared_ptr<NSObject>& sender);
    void postNotificationName(const std::string& name, const std::shared_ptr<NSObject>& sender, const Json& userInfo);

    // Removes every registration of the observer (a target or a token). Usable
    // from the observer's destructor: removeObserver(this).
    void removeObserver(const NSObject* observer);
    void removeObserver(const std::shared_ptr<const NSObject>& observer) { removeObserver(observer.get()); }
    // Only the registrations for that name (empty: any) and sender (null: any).
    void removeObserver(const NSObject* observer, const std::string& name,
                        const std::shared_ptr<NSObject>& sender = nullptr);
    void removeObserver(const std::shared_ptr<const NSObject>& observer, const std::string& name,
                        const std::shared_ptr<NSObject>& sender = nullptr) {
        removeObserver(observer.get(), name, sender);
    }

    NSNotificationCenter();
    ~NSNotificationCenter() override;

private:
    struct Registration;
    void add(std::shared_ptr<Registration> registration);
    void removeMatching(const std::function<bool(const Registration&)>& match);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};
