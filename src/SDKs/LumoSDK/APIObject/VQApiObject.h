#pragma once
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// What the exchange and the failure reporter ask of every message, media
// message and media object of the messenger SDK.
class VQApiObject : public NSObject {
public:
    // The dictionary form (a JSON object; data values are JSON binaries).
    virtual Json encodeToNSDict() const = 0;
    // Fills the object from a dictionary form: each property takes its key's
    // value; a key that is absent or holds a value of another kind gives
    // nothing (0 for numbers, false for booleans).
    virtual void decodeFromNSDict(const Json& dictionary) = 0;
    // The one-line description a failure report carries ("" where a class
    // has none).
    virtual std::string stringifyToJSONString() const { return {}; }
    // The class name a failure report gives.
    virtual const char* className() const = 0;
};
