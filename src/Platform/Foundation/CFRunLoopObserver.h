#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class NSRunLoop;

// The stages of one turn of a run loop that observers can watch.
using CFRunLoopActivity = unsigned long;
inline constexpr CFRunLoopActivity kCFRunLoopEntry = 1UL << 0;
inline constexpr CFRunLoopActivity kCFRunLoopBeforeTimers = 1UL << 1;
inline constexpr CFRunLoopActivity kCFRunLoopBeforeSources = 1UL << 2;
inline constexpr CFRunLoopActivity kCFRunLoopBeforeWaiting = 1UL << 5;
inline constexpr CFRunLoopActivity kCFRunLoopAfterWaiting = 1UL << 6;
inline constexpr CFRunLoopActivity kCFRunLoopExit = 1UL << 7;
inline constexpr CFRunLoopActivity kCFRunLoopAllActivities = 0x0FFFFFFFUL;

// Watches the stages of a run loop (NSRunLoop::addObserver). When the loop
// passes a stage the observer asked for, in a mode the observer was added
// for, the handler runs on the loop's thread with the stage. Observers of one
// stage run in ascending order, then in the order they were added. A
// non-repeating observer is invalidated after its first call. Invalidating
// removes the observer from every loop and drops the handler (the block's
// captures are released). Handlers may add and remove observers.
//
// Where the stages fall on this headless platform (docs/platform-runloop.md):
// runMode, run and runUntilIdle are runs of the loop: Entry and Exit bracket
// them; each pass over the ready work is BeforeTimers, BeforeSources, the
// work; when a pass finds nothing to do the loop is about to sleep
// (BeforeWaiting) and the next work wakes it (AfterWaiting). Under the manual
// clock, advance() is the loop sleeping until each due item: AfterWaiting,
// BeforeTimers, BeforeSources, the item, and BeforeWaiting once nothing more
// is due at that instant.
class CFRunLoopObserver : public NSObject {
public:
    using Handler = std::function<void(CFRunLoopObserver& observer, CFRunLoopActivity activity)>;

    static std::shared_ptr<CFRunLoopObserver> create(CFRunLoopActivity activities, bool repeats, long order,
                                                     Handler handler);

    CFRunLoopActivity activities() const { return activities_; }
    bool doesRepeat() const { return repeats_; }
    long order() const { return order_; }
    bool isValid() const { return valid_; }
    void invalidate();

    // The loop's side.
    void platformFire(CFRunLoopActivity activity);

    // Use create.
    CFRunLoopObserver(CFRunLoopActivity activities, bool repeats, long order, Handler handler);

private:
    CFRunLoopActivity activities_;
    bool repeats_;
    long order_;
    bool valid_ = true;
    Handler handler_;
};

// The C spellings.
std::shared_ptr<CFRunLoopObserver> CFRunLoopObserverCreateWithHandler(CFRunLoopActivity activities, bool repeats,
                                                                      long order, CFRunLoopObserver::Handler handler);
void CFRunLoopAddObserver(const std::shared_ptr<NSRunLoop>& runLoop, const std::shared_ptr<CFRunLoopObserver>& observer,
                          const std::string& mode);
void CFRunLoopRemoveObserver(const std::shared_ptr<NSRunLoop>& runLoop,
                             const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode);
void CFRunLoopObserverInvalidate(const std::shared_ptr<CFRunLoopObserver>& observer);
