#include "Platform/UIKit/PlatformAppSuspension.h"

#include <utility>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
std::vector<std::pair<std::weak_ptr<NSObject>, std::function<void()>>>& appSuspensionHandlers() {
    static std::vector<std::pair<std::weak_ptr<NSObject>, std::function<void()>>> handlers;
    return handlers;
}
}  // namespace

void PlatformAppSuspension::addHandler(const std::weak_ptr<NSObject>& owner, std::function<void()> handler) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& handlers = appSuspensionHandlers();
    std::erase_if(handlers, [](const auto& entry) { return entry.first.expired(); });
    handlers.emplace_back(owner, std::move(handler));
}

void PlatformAppSuspension::suspend() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto handlers = appSuspensionHandlers();
    for (const auto& [owner, handler] : handlers) {
        if (!owner.expired()) handler();
    }
}
