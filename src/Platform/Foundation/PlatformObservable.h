#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Key-value observation for platform and app objects.
//
// A class makes a property observable by deriving from PlatformObservable,
// answering observedValue(key) and wrapping its setter in
// willChangeObservedValue / didChangeObservedValue (or observedSet). Observers
// are called synchronously inside the setter, on the thread that sets (the
// main thread for every UI object), in the order they were added.
//
// Rules:
// - Every set notifies, also when the value does not change (as the device's
//   automatic observation does).
// - Re-entrant: a callback may set the same property again (its observers are
//   called again, nested), add observers (they hear from the next change on)
//   or remove any observation (a removed one is not called any more, even
//   within the change under way).
// - An observation ends when removeObserver is called with its token, when the
//   observer given to addObserver dies (it is pruned before the next call), or
//   when the observed object dies (its observations go with it; tokens that
//   outlive it are harmless).

enum NSKeyValueObservingOptions : unsigned {
    NSKeyValueObservingOptionNew = 0x01,
    NSKeyValueObservingOptionOld = 0x02,
    // Calls the callback once at once, inside addObserver, with the current
    // value as the new value (when New is asked for).
    NSKeyValueObservingOptionInitial = 0x04,
    // Calls the callback also before each change (prior = true), with the old
    // value when Old is asked for.
    NSKeyValueObservingOptionPrior = 0x08,
};
inline constexpr NSKeyValueObservingOptions operator|(NSKeyValueObservingOptions a, NSKeyValueObservingOptions b) {
    return static_cast<NSKeyValueObservingOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// What an observer hears. The values are the property's own type (CGRect for
// "frame", double for "alpha", bool for "hidden", ...); empty unless asked for.
struct PlatformObservedChange {
    std::string key;
    std::any oldValue;
    std::any newValue;
    bool prior = false;    // the call before the change (Prior option)
    bool initial = false;  // the call inside addObserver (Initial option)

    template <typename T>
    const T* oldAs() const {
        return std::any_cast<T>(&oldValue);
    }
    template <typename T>
    const T* newAs() const {
        return std::any_cast<T>(&newValue);
    }
};

// Names one observation for removal. Copyable; default-constructed tokens name
// nothing.
struct PlatformObservation {
    uint64_t identifier = 0;
    explicit operator bool() const { return identifier != 0; }
    friend bool operator==(const PlatformObservation&, const PlatformObservation&) = default;
};

class PlatformObservable {
public:
    using Callback = std::function<void(const PlatformObservedChange&)>;

    PlatformObservable();
    PlatformObservable(const PlatformObservable&) = delete;
    PlatformObservable& operator=(const PlatformObservable&) = delete;
    virtual ~PlatformObservable();

    // Observation tied to the observer's life: it ends when the observer dies.
    PlatformObservation addObserver(const std::weak_ptr<const void>& observer, const std::string& key,
                                    NSKeyValueObservingOptions options, Callback callback);
    // Observation that lives as long as the observed object (or until removed).
    PlatformObservation addObserver(const std::string& key, NSKeyValueObservingOptions options, Callback callback);

    void removeObserver(PlatformObservation token);
    // Every observation of key by the observer (every key when key is empty).
    void removeObserver(const std::weak_ptr<const void>& observer, const std::string& key = {});

    bool hasObservers(const std::string& key) const;
    // Number of live observations (all keys).
    size_t observationCount() const;

    // The current value of an observable key; an empty any for unknown keys.
    virtual std::any observedValue(const std::string& key) const;

protected:
    // Cheap test setters use before building values for observers.
    bool isObserved() const { return registry_ != nullptr; }
    void willChangeObservedValue(const std::string& key, const std::any& oldValue);
    void didChangeObservedValue(const std::string& key, const std::any& oldValue, const std::any& newValue);

    // The usual setter shape: notifies around apply() when anyone observes.
    template <typename T, typename Apply>
    void observedSet(const char* key, const T& oldValue, Apply&& apply) {
        if (!isObserved()) {
            apply();
            return;
        }
        const std::string k(key);
        if (!hasObservers(k)) {
            apply();
            return;
        }
        const std::any before(oldValue);
        willChangeObservedValue(k, before);
        apply();
        didChangeObservedValue(k, before, observedValue(k));
    }

private:
    struct Registry;
    std::shared_ptr<Registry> registry_;
};
