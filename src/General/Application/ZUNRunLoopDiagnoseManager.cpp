#include "General/Application/ZUNRunLoopDiagnoseManager.h"

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSRunLoop.h"

std::shared_ptr<ZUNRunLoopDiagnoseManager> ZUNRunLoopDiagnoseManager::manager() {
    static const std::shared_ptr<ZUNRunLoopDiagnoseManager> shared = init();
    return shared;
}

std::shared_ptr<ZUNRunLoopDiagnoseManager> ZUNRunLoopDiagnoseManager::init() {
    auto manager = std::make_shared<ZUNRunLoopDiagnoseManager>(PassKey{});
    std::weak_ptr<ZUNRunLoopDiagnoseManager> weak = manager;
    manager->observer_ = CFRunLoopObserverCreateWithHandler(kCFRunLoopBeforeWaiting | kCFRunLoopAfterWaiting, true, 0,
                                                            [weak](CFRunLoopObserver&, CFRunLoopActivity a) {
                                                                if (auto strong = weak.lock())
                                                                    strong->recordActivity(a);
                                                            });
    CFRunLoopAddObserver(NSRunLoop::mainRunLoop(), manager->observer_, NSRunLoopCommonModes);
    return manager;
}

ZUNRunLoopDiagnoseManager::~ZUNRunLoopDiagnoseManager() {
    if (observer_) observer_->invalidate();
}

void ZUNRunLoopDiagnoseManager::recordActivity(CFRunLoopActivity activity) {
    const double now = NSDate::date().timeIntervalSinceReferenceDate();
    if (activity == kCFRunLoopAfterWaiting) {
        lastBegin = now;
    } else if (activity == kCFRunLoopBeforeWaiting && lastBegin > 0) {
        ++runLoopCount;
        totalTime += now - lastBegin;
    }
}
