#pragma once

#include <functional>
#include <optional>
#include <string>

// The request pipeline hands the "Static-Resources-Version" answer header of
// every successful request (except those to "/static-resources/") to the
// static-files package's version check. That check lives above the network
// layer, so it registers itself here instead of being called directly.
//
// headerValue is none when the answer carried no such header.
using ZUNStaticResourcesVersionHandler = std::function<void(const std::optional<std::string>& headerValue)>;

// Registers the check (an empty function removes it). Thread-safe.
void ZUNSetStaticResourcesVersionHandler(ZUNStaticResourcesVersionHandler handler);

// Calls the registered check with the header value, on the calling thread;
// does nothing while none is registered. Thread-safe; the check is not called
// under a lock, so it may register another one.
void ZUNCheckStaticResourcesVersion(const std::optional<std::string>& headerValue);
