#include "SDKs/CorvaneCoinrail/Core/NSObject+CorvaneCoinrail.h"

#include <nlohmann/json.hpp>

#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

std::optional<std::string> CorvaneCoinrail_JSONRepresentation(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const std::exception& error) {
        CorvaneCoinrailLog::debug(std::string("CorvaneCoinrail_JSONRepresentation error:") + error.what());
        return std::nullopt;
    }
}
