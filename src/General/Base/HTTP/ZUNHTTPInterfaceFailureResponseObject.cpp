#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"

#include <nlohmann/json.hpp>

ZUNHTTPInterfaceFailureResponseObject::~ZUNHTTPInterfaceFailureResponseObject() = default;

std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>
ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(std::shared_ptr<HTTPRequestOperation> operation,
                                                                   NSErrorPtr error) {
    auto failure = std::make_shared<ZUNHTTPInterfaceFailureResponseObject>(std::move(operation));
    failure->setStatus(ZUNHTTPInterfaceServerErrorStatus);
    if (error) {
        const long code = error->code();
        if (code == ZUNURLErrorNotConnectedToInternet || code == ZUNURLErrorCannotFindHost) {
            failure->setMessage(ZUNNoNetworkText);
        } else {
            failure->setMessage(error->localizedDescription());
        }
    }
    failure->setError(std::move(error));
    return failure;
}

std::string ZUNHTTPInterfaceFailureResponseObject::description() const {
    if (!responseObject().is_null()) return Json{{"responseObject", responseObject()}}.dump();
    return Json{{"error", error_ ? error_->localizedDescription() : std::string()}}.dump();
}
