#pragma once
#include <string>

#include "Platform/Foundation/NSData.h"

// The push SDK's conversions.
class BelfryUtils {
public:
    BelfryUtils() = delete;
    // Two lower-case hex digits per byte, in order ("" for no bytes).
    static std::string serializeDeviceToken(const NSData& token);
    // "prod" for the production environment, else "dev".
    static std::string getProductionType(bool production);
};
