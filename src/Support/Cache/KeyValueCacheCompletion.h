#pragma once
#include <utility>

#include "Platform/Foundation/Dispatch.h"

// Runs a cache's completion block with its arguments on the global queue of
// default priority (never on a cache's own queue, so the block may call the
// cache again). An empty block is skipped.
template <typename Block, typename... Args>
void completeOnGlobalQueue(Block block, Args... args) {
    if (!block) return;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [block = std::move(block), args...]() mutable { block(std::move(args)...); });
}
