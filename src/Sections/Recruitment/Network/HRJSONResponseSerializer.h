#pragma once

#include <memory>

#include "Support/HTTP/JSONResponseSerializer.h"

// The recruitment server's reply reader: JSON bodies of the content types
// "application/json", "text/json" and "text/javascript" only, statuses 200 to
// 299. Its object is what the JSON reader gives: an object or an array, none
// for an empty body. Everything else is an error, which HRRequestManager
// reports as its one transport failure.
class HRJSONResponseSerializer : public JSONResponseSerializer {
public:
    HRJSONResponseSerializer();
    static std::shared_ptr<HRJSONResponseSerializer> serializer();
};
