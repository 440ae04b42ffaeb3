#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"

#include <nlohmann/json.hpp>

ZUNHTTPInterfaceSuccessResponseObject::~ZUNHTTPInterfaceSuccessResponseObject() = default;

std::string ZUNHTTPInterfaceSuccessResponseObject::description() const {
    return responseObject().dump();
}
