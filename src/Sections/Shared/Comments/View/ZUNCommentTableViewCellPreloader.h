#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class CFRunLoopObserver;
class ZUNCommentTableViewCell;

// Reuse identifier of comment cells, shared by the preloader and the table.
inline constexpr const char* ZUNCommentTableViewCellReuseIdentifier = "comment cell";

// Makes comment cells ahead of need while the main thread is idle. After
// want(n) the first loopsToSkipBeforeCreateCell (100) idle passes of the main
// run loop (default mode only: nothing is made while the user drags) only
// count; from then on each idle pass makes at most one cell until the set
// holds targetCount cells. fetch takes one and lowers the target, even when
// it has none to give. One shared instance; main thread only.
class ZUNCommentTableViewCellPreloader : public NSObject {
public:
    static std::shared_ptr<ZUNCommentTableViewCellPreloader> preloader();

    // Resets the idle counter and sets the target; adds the observer when
    // there is none.
    void want(std::int64_t count);
    // A preloaded cell, or null.
    std::shared_ptr<ZUNCommentTableViewCell> fetch();
    // Stops preloading; the cells made stay for later fetches.
    void close();

    std::size_t preloadedCount() const { return preloadedCells_.size(); }
    std::int64_t targetCount() const { return targetCount_; }
    std::int64_t interval() const { return interval_; }
    std::int64_t loopsToSkipBeforeCreateCell() const { return loopsToSkip_; }
    const std::shared_ptr<CFRunLoopObserver>& runLoopObserver() const { return runLoopObserver_; }

private:
    void idlePass();

    std::vector<std::shared_ptr<ZUNCommentTableViewCell>> preloadedCells_;
    std::int64_t targetCount_ = 0;
    std::int64_t interval_ = 0;
    std::int64_t loopsToSkip_ = 100;
    std::shared_ptr<CFRunLoopObserver> runLoopObserver_;
};
