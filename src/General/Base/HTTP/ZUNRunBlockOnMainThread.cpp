#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"

void ZUNRunBlockOnMainThread(std::function<void()> block) {
    if (!block) return;
    if (NSThread::isMainThread()) {
        block();
        return;
    }
    dispatch_async(dispatch_get_main_queue(), std::move(block));
}
