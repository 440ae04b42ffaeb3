#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

class NSURLProtocol;

// What a URL protocol reports its load to. Thread-safe; calls after the
// load has finished, failed or been stopped are ignored.
class NSURLProtocolClient {
public:
    virtual ~NSURLProtocolClient() = default;
    virtual void didReceiveResponse(const std::shared_ptr<NSURLProtocol>& protocol,
                                    const std::shared_ptr<NSURLResponse>& response,
                                    NSURLCacheStoragePolicy policy) = 0;
    virtual void didLoadData(const std::shared_ptr<NSURLProtocol>& protocol, const NSData& data) = 0;
    virtual void didFinishLoading(const std::shared_ptr<NSURLProtocol>& protocol) = 0;
    virtual void didFailWithError(const std::shared_ptr<NSURLProtocol>& protocol, const NSErrorPtr& error) = 0;
};

// A protocol "class" as the loading system registers it: the class-side
// operations and a way to make an instance for one load. Made from a
// subclass T of NSURLProtocol with NSURLProtocolClass::of<T>(); T offers
//   static bool canInitWithRequest(const NSURLRequest&);
//   static NSURLRequest canonicalRequestForRequest(const NSURLRequest&);  (optional)
//   T(NSURLRequest request, std::shared_ptr<NSCachedURLResponse> cachedResponse,
//     std::shared_ptr<NSURLProtocolClient> client);
// Two records of the same T are the same class.
struct NSURLProtocolClass {
    using Maker = std::function<std::shared_ptr<NSURLProtocol>(
        NSURLRequest, std::shared_ptr<NSCachedURLResponse>, std::shared_ptr<NSURLProtocolClient>)>;

    const void* identity = nullptr;
    std::string name;
    std::function<bool(const NSURLRequest&)> canInitWithRequest;
    std::function<NSURLRequest(const NSURLRequest&)> canonicalRequestForRequest;
    Maker make;

    template <typename T>
    static NSURLProtocolClass of();

    friend bool operator==(const NSURLProtocolClass& a, const NSURLProtocolClass& b) {
        return a.identity == b.identity;
    }
};

// An in-process handler of URL loads (local schemes, files shipped with the
// app). Before going to the network, every load asks the protocol classes in
// order, the session's protocolClasses first, then the registered classes
// (the last registered first); the first whose canInitWithRequest answers
// true serves the load with an instance made for its canonical request.
//
// An instance runs on a serial queue of its own (never on the network thread
// nor the main thread): startLoading, then, when the load is cancelled,
// stopLoading. It reports through client(); a load reports one response,
// then data, then finish, or a failure.
class NSURLProtocol : public NSObject {
public:
    NSURLProtocol(NSURLRequest request, std::shared_ptr<NSCachedURLResponse> cachedResponse,
                  std::shared_ptr<NSURLProtocolClient> client);
    ~NSURLProtocol() override;

    // The default canonical form: the request unchanged.
    static NSURLRequest canonicalRequestForRequest(const NSURLRequest& request) { return request; }

    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;

    const NSURLRequest& request() const { return request_; }
    const std::shared_ptr<NSCachedURLResponse>& cachedResponse() const { return cachedResponse_; }
    const std::shared_ptr<NSURLProtocolClient>& client() const { return client_; }

    // Process-wide registration. registerClass answers false for a class
    // that is already registered (it keeps its place).
    static bool registerClass(const NSURLProtocolClass& protocolClass);
    static void unregisterClass(const NSURLProtocolClass& protocolClass);
    template <typename T>
    static bool registerClass() { return registerClass(NSURLProtocolClass::of<T>()); }
    template <typename T>
    static void unregisterClass() { unregisterClass(NSURLProtocolClass::of<T>()); }
    // The registered classes in the order they are asked (last registered first).
    static std::vector<NSURLProtocolClass> registeredClasses();

private:
    NSURLRequest request_;
    std::shared_ptr<NSCachedURLResponse> cachedResponse_;
    std::shared_ptr<NSURLProtocolClient> client_;
};

template <typename T>
NSURLProtocolClass NSURLProtocolClass::of() {
    static const char tag = 0;
    NSURLProtocolClass cls;
    cls.identity = &tag;
    cls.name = typeid(T).name();
    cls.canInitWithRequest = [](const NSURLRequest& request) { return T::canInitWithRequest(request); };
    cls.canonicalRequestForRequest = [](const NSURLRequest& request) { return T::canonicalRequestForRequest(request); };
    cls.make = [](NSURLRequest request, std::shared_ptr<NSCachedURLResponse> cached,
                  std::shared_ptr<NSURLProtocolClient> client) -> std::shared_ptr<NSURLProtocol> {
        return std::make_shared<T>(std::move(request), std::move(cached), std::move(client));
    };
    return cls;
}
