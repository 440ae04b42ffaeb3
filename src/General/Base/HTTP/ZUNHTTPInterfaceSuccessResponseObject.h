#pragma once

#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"

// An envelope whose status is "ok".
class ZUNHTTPInterfaceSuccessResponseObject : public ZUNHTTPInterfaceResponseObject {
public:
    using ZUNHTTPInterfaceResponseObject::ZUNHTTPInterfaceResponseObject;
    ~ZUNHTTPInterfaceSuccessResponseObject() override;

    // The envelope's text.
    std::string description() const override;
};
