#pragma once
#include <functional>
#include <memory>

class NSObject;

// The app's suspension after it entered the background: UIApplication runs
// these handlers once the delegate and every observer of the background
// notification have run (the system suspends the app when its background
// handlers have returned). Audio stops there, so the app's own background
// handlers may end a recording or a playback first. Main thread only.
class PlatformAppSuspension {
public:
    // Runs at each suspension, in the order added, while owner lives.
    static void addHandler(const std::weak_ptr<NSObject>& owner, std::function<void()> handler);
    // UIApplication's side.
    static void suspend();
};
