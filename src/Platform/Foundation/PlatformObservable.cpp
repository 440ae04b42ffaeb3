#include "Platform/Foundation/PlatformObservable.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {
std::atomic<uint64_t> gNextIdentifier{1};

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

struct PlatformObservable::Registry {
    struct Entry {
        uint64_t identifier = 0;
        std::string key;
        NSKeyValueObservingOptions options{};
        bool hasObserver = false;
        std::weak_ptr<const void> observer;
        PlatformObservable::Callback callback;
        bool active = true;

        bool alive() const { return active && (!hasObserver || !observer.expired()); }
    };
    std::vector<std::shared_ptr<Entry>> entries;

    void prune() {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::shared_ptr<Entry>& e) {
                                         if (e->alive()) return false;
                                         e->active = false;
                                         return true;
                                     }),
                      entries.end());
    }

    std::vector<std::shared_ptr<Entry>> matching(const std::string& key) {
        prune();
        std::vector<std::shared_ptr<Entry>> result;
        for (const auto& e : entries) {
            if (e->key == key) result.push_back(e);
        }
        return result;
    }
};

PlatformObservable::PlatformObservable() = default;

PlatformObservable::~PlatformObservable() {
    // Calls under way keep their entries alive; mark them dead so that no
    // further callback of this object runs.
    if (registry_) {
        for (const auto& e : registry_->entries) e->active = false;
    }
}

PlatformObservation PlatformObservable::addObserver(const std::weak_ptr<const void>& observer, const std::string& key,
                                                    NSKeyValueObservingOptions options, Callback callback) {
    if (!registry_) registry_ = std::make_shared<Registry>();
    registry_->prune();
    auto entry = std::make_shared<Registry::Entry>();
    entry->identifier = gNextIdentifier++;
    entry->key = key;
    entry->options = options;
    entry->hasObserver = true;
    entry->observer = observer;
    entry->callback = std::move(callback);
    if (!entry->alive()) return {};
    registry_->entries.push_back(entry);
    const PlatformObservation token{entry->identifier};
    if (options & NSKeyValueObservingOptionInitial) {
        PlatformObservedChange change;
        change.key = key;
        change.initial = true;
        if (options & NSKeyValueObservingOptionNew) change.newValue = observedValue(key);
        if (entry->alive() && entry->callback) entry->callback(change);
    }
    return token;
}

PlatformObservation PlatformObservable::addObserver(const std::string& key, NSKeyValueObservingOptions options,
                                                    Callback callback) {
    if (!registry_) registry_ = std::make_shared<Registry>();
    registry_->prune();
    auto entry = std::make_shared<Registry::Entry>();
    entry->identifier = gNextIdentifier++;
    entry->key = key;
    entry->options = options;
    entry->callback = std::move(callback);
    registry_->entries.push_back(entry);
    const PlatformObservation token{entry->identifier};
    if (options & NSKeyValueObservingOptionInitial) {
        PlatformObservedChange change;
        change.key = key;
        change.initial = true;
        if (options & NSKeyValueObservingOptionNew) change.newValue = observedValue(key);
        if (entry->alive() && entry->callback) entry->callback(change);
    }
    return token;
}

void PlatformObservable::removeObserver(PlatformObservation token) {
    if (!registry_ || !token) return;
    for (const auto& e : registry_->entries) {
        if (e->identifier == token.identifier) e->active = false;
    }
    registry_->prune();
}

void PlatformObservable::removeObserver(const std::weak_ptr<const void>& observer, const std::string& key) {
    if (!registry_) return;
    for (const auto& e : registry_->entries) {
        if (e->hasObserver && sameOwner(e->observer, observer) && (key.empty() || e->key == key)) e->active = false;
    }
    registry_->prune();
}

bool PlatformObservable::hasObservers(const std::string& key) const {
    if (!registry_) return false;
    return std::any_of(registry_->entries.begin(), registry_->entries.end(),
                       [&](const auto& e) { return e->key == key && e->alive(); });
}

size_t PlatformObservable::observationCount() const {
    if (!registry_) return 0;
    return static_cast<size_t>(
        std::count_if(registry_->entries.begin(), registry_->entries.end(), [](const auto& e) { return e->alive(); }));
}

std::any PlatformObservable::observedValue(const std::string&) const {
    return {};
}

void PlatformObservable::willChangeObservedValue(const std::string& key, const std::any& oldValue) {
    if (!registry_) return;
    // The registry may go away inside a callback (the object dies); the
    // snapshot keeps the entries alive and their flags tell what still holds.
    const auto entries = registry_->matching(key);
    for (const auto& e : entries) {
        if (!(e->options & NSKeyValueObservingOptionPrior) || !e->alive() || !e->callback) continue;
        PlatformObservedChange change;
        change.key = key;
        change.prior = true;
        if (e->options & NSKeyValueObservingOptionOld) change.oldValue = oldValue;
        auto callback = e->callback;  // the entry may be removed while it runs
        callback(change);
    }
}

void PlatformObservable::didChangeObservedValue(const std::string& key, const std::any& oldValue,
                                                const std::any& newValue) {
    if (!registry_) return;
    const auto entries = registry_->matching(key);
    for (const auto& e : entries) {
        if (!e->alive() || !e->callback) continue;
        PlatformObservedChange change;
        change.key = key;
        if (e->options & NSKeyValueObservingOptionOld) change.oldValue = oldValue;
        if (e->options & NSKeyValueObservingOptionNew) change.newValue = newValue;
        auto callback = e->callback;
        callback(change);
    }
}
