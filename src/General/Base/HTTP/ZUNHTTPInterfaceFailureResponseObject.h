#pragma once

#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "Platform/Foundation/NSError.h"

// Error codes of the URL loading system that mean "no network".
inline constexpr long ZUNURLErrorNotConnectedToInternet = -1009;
inline constexpr long ZUNURLErrorCannotFindHost = -1003;

// A failed call: an envelope whose status is not "ok", or a transport failure
// (then with its error).
class ZUNHTTPInterfaceFailureResponseObject : public ZUNHTTPInterfaceResponseObject {
public:
    using ZUNHTTPInterfaceResponseObject::responseObjectWithOperation;
    using ZUNHTTPInterfaceResponseObject::ZUNHTTPInterfaceResponseObject;
    ~ZUNHTTPInterfaceFailureResponseObject() override;

    // A transport failure: status "__server_error"; message "最遥远的距离，就是没有网络"
    // for the codes -1009 and -1003, otherwise the error's localised
    // description; no envelope.
    static std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject> responseObjectWithOperation(
        std::shared_ptr<HTTPRequestOperation> operation, NSErrorPtr error);

    const NSErrorPtr& error() const { return error_; }
    void setError(NSErrorPtr error) { error_ = std::move(error); }

    // {"responseObject": envelope} when there is one, else {"error": the error's description}.
    std::string description() const override;

private:
    NSErrorPtr error_;
};
