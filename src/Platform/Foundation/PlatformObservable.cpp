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
    // > 0 while observers of this object are being called: the entries then
    // stay where they are (removed ones only marked), so that the calls can
    // walk the list by position; new ones go to its end.
    int notifying = 0;
    bool prunePending = false;  // a dead entry waits for the outermost call's end

    void prune() {
        if (notifying > 0) {
            prunePending = true;
            return;
        }
        prunePending = false;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::shared_ptr<Entry>& e) {
                                         if (e->alive()) return false;
                                         e->active = false;
                                         return true;
                                     }),
                      entries.end());
    }

    // Calls tell(entry) for each live observation of key that was there when
    // it started, in the order they were added. The registry may lose its
    // object inside a callback (the object dies): `self` keeps it, and the
    // entries' flags tell what still holds.
    template <typename Tell>
    static void forEachObserving(const std::shared_ptr<Registry>& self, const std::string& key, Tell&& tell) {
        const std::shared_ptr<Registry> keep = self;
        // Dead observations met here or removed meanwhile go when the
        // outermost call ends.
        struct Depth {
            Registry& registry;
            explicit Depth(Registry& r) : registry(r) { ++registry.notifying; }
            ~Depth() {
                if (--registry.notifying == 0 && registry.prunePending) registry.prune();
            }
        } depth{*keep};
        const size_t listed = keep->entries.size();
        for (size_t i = 0; i < listed; ++i) {
            Entry& e = *keep->entries[i];
            if (e.key != key) continue;
            if (!e.alive()) {
                keep->prunePending = true;
                continue;
            }
            if (e.callback) tell(e);
        }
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
    Registry::forEachObserving(registry_, key, [&](Registry::Entry& e) {
        if (!(e.options & NSKeyValueObservingOptionPrior)) return;
        PlatformObservedChange change;
        change.key = key;
        change.prior = true;
        if (e.options & NSKeyValueObservingOptionOld) change.oldValue = oldValue;
        // The entry stays in place while it runs, also when it is removed.
        e.callback(change);
    });
}

void PlatformObservable::didChangeObservedValue(const std::string& key, const std::any& oldValue,
                                                const std::any& newValue) {
    if (!registry_) return;
    Registry::forEachObserving(registry_, key, [&](Registry::Entry& e) {
        PlatformObservedChange change;
        change.key = key;
        if (e.options & NSKeyValueObservingOptionOld) change.oldValue = oldValue;
        if (e.options & NSKeyValueObservingOptionNew) change.newValue = newValue;
        e.callback(change);
    });
}
