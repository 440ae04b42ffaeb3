#include "Sections/Shared/Comments/View/ZUNCommentTableViewCellPreloader.h"

#include <algorithm>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/CFRunLoopObserver.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"

std::shared_ptr<ZUNCommentTableViewCellPreloader> ZUNCommentTableViewCellPreloader::preloader() {
    // Never destroyed: comment tables closing it from their destructors may
    // outlive the statics at exit.
    static const auto* shared = [] {
        auto preloader = std::make_shared<ZUNCommentTableViewCellPreloader>();
        preloader->preloadedCells_.reserve(8);
        return new std::shared_ptr<ZUNCommentTableViewCellPreloader>(std::move(preloader));
    }();
    return *shared;
}

void ZUNCommentTableViewCellPreloader::want(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    interval_ = 0;
    targetCount_ = count;
    if (runLoopObserver_) return;
    std::weak_ptr<ZUNCommentTableViewCellPreloader> weakSelf = self<ZUNCommentTableViewCellPreloader>();
    runLoopObserver_ = CFRunLoopObserver::create(kCFRunLoopBeforeWaiting, true, 0,
                                                 bindWeak(weakSelf, &ZUNCommentTableViewCellPreloader::idlePass));
    NSRunLoop::mainRunLoop()->addObserver(runLoopObserver_, NSDefaultRunLoopMode);
}

void ZUNCommentTableViewCellPreloader::idlePass() {
    if (interval_ < loopsToSkip_) {
        ++interval_;
        return;
    }
    if (static_cast<std::int64_t>(preloadedCells_.size()) < targetCount_) {
        preloadedCells_.push_back(ZUNCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault,
                                                                         ZUNCommentTableViewCellReuseIdentifier));
    }
}

std::shared_ptr<ZUNCommentTableViewCell> ZUNCommentTableViewCellPreloader::fetch() {
    ZUN_ASSERT_MAIN_THREAD();
    targetCount_ = std::max<std::int64_t>(targetCount_ - 1, 0);
    if (preloadedCells_.empty()) return nullptr;
    auto cell = std::move(preloadedCells_.back());
    preloadedCells_.pop_back();
    return cell;
}

void ZUNCommentTableViewCellPreloader::close() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!runLoopObserver_) return;
    NSRunLoop::mainRunLoop()->removeObserver(runLoopObserver_, NSDefaultRunLoopMode);
    runLoopObserver_->invalidate();
    runLoopObserver_ = nullptr;
}
