#pragma once
#include <memory>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"

// Points a fresh HTTP manager's loading hooks at an owner's loadingStarted
// and loadingEnded callbacks (members that may be empty), for as long as the
// owner lives: the managers that load a screen's first page report its
// loading this way. Main thread.
template <typename Owner>
void ZUNHTTPForwardLoadingHooks(ZUNHTTPInterfaceManager& http, const std::weak_ptr<Owner>& owner) {
    http.loadingStart = [owner] {
        auto held = owner.lock();
        if (held && held->loadingStarted) held->loadingStarted();
    };
    http.loadingEnd = [owner] {
        auto held = owner.lock();
        if (held && held->loadingEnded) held->loadingEnded();
    };
}
