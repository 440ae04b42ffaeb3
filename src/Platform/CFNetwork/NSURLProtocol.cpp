#include "Platform/CFNetwork/NSURLProtocol.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex gRegistryMutex;
std::vector<NSURLProtocolClass>& registry() {
    static auto* classes = new std::vector<NSURLProtocolClass>();  // in registration order
    return *classes;
}
}  // namespace

NSURLProtocol::NSURLProtocol(NSURLRequest request, std::shared_ptr<NSCachedURLResponse> cachedResponse,
                             std::shared_ptr<NSURLProtocolClient> client)
    : request_(std::move(request)), cachedResponse_(std::move(cachedResponse)), client_(std::move(client)) {}

NSURLProtocol::~NSURLProtocol() = default;

bool NSURLProtocol::registerClass(const NSURLProtocolClass& protocolClass) {
    if (!protocolClass.identity || !protocolClass.canInitWithRequest || !protocolClass.make) return false;
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    auto& classes = registry();
    if (std::find(classes.begin(), classes.end(), protocolClass) != classes.end()) return false;
    classes.push_back(protocolClass);
    return true;
}

void NSURLProtocol::unregisterClass(const NSURLProtocolClass& protocolClass) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    std::erase(registry(), protocolClass);
}

std::vector<NSURLProtocolClass> NSURLProtocol::registeredClasses() {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    return {registry().rbegin(), registry().rend()};
}
