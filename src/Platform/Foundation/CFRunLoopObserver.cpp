#include "Platform/Foundation/CFRunLoopObserver.h"

#include <utility>

#include "Platform/Foundation/NSRunLoop.h"

CFRunLoopObserver::CFRunLoopObserver(CFRunLoopActivity activities, bool repeats, long order, Handler handler)
    : activities_(activities), repeats_(repeats), order_(order), handler_(std::move(handler)) {}

std::shared_ptr<CFRunLoopObserver> CFRunLoopObserver::create(CFRunLoopActivity activities, bool repeats, long order,
                                                             Handler handler) {
    return std::make_shared<CFRunLoopObserver>(activities, repeats, order, std::move(handler));
}

void CFRunLoopObserver::invalidate() {
    if (!valid_) return;
    valid_ = false;
    // The handler may be the caller: release its captures once it has returned.
    Handler released = std::move(handler_);
    handler_ = nullptr;
}

void CFRunLoopObserver::platformFire(CFRunLoopActivity activity) {
    if (!valid_ || !handler_) return;
    auto keep = self<CFRunLoopObserver>();
    Handler handler = handler_;  // the call may invalidate (and so clear) the member
    if (!repeats_) invalidate();
    handler(*this, activity);
}

std::shared_ptr<CFRunLoopObserver> CFRunLoopObserverCreateWithHandler(CFRunLoopActivity activities, bool repeats,
                                                                      long order, CFRunLoopObserver::Handler handler) {
    return CFRunLoopObserver::create(activities, repeats, order, std::move(handler));
}

void CFRunLoopAddObserver(const std::shared_ptr<NSRunLoop>& runLoop, const std::shared_ptr<CFRunLoopObserver>& observer,
                          const std::string& mode) {
    if (runLoop) runLoop->addObserver(observer, mode);
}

void CFRunLoopRemoveObserver(const std::shared_ptr<NSRunLoop>& runLoop,
                             const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode) {
    if (runLoop) runLoop->removeObserver(observer, mode);
}

void CFRunLoopObserverInvalidate(const std::shared_ptr<CFRunLoopObserver>& observer) {
    if (observer) observer->invalidate();
}
