#include "General/Base/HTTP/ZUNStaticResourcesVersionCheck.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const ZUNStaticResourcesVersionHandler>& handlerSlot() {
    static std::shared_ptr<const ZUNStaticResourcesVersionHandler> slot;
    return slot;
}

}  // namespace

void ZUNSetStaticResourcesVersionHandler(ZUNStaticResourcesVersionHandler handler) {
    auto next = handler ? std::make_shared<const ZUNStaticResourcesVersionHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(handlerMutex());
    handlerSlot() = std::move(next);
}

void ZUNCheckStaticResourcesVersion(const std::optional<std::string>& headerValue) {
    std::shared_ptr<const ZUNStaticResourcesVersionHandler> handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = handlerSlot();
    }
    if (handler) (*handler)(headerValue);
}
