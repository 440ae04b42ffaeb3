// The chat push handler's reading of a push payload (JSON): the chat's
// parameters are the payload's "entry" → "params" exactly when both are
// non-empty objects, and null otherwise.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/Chat/Tasks/ZUNChatNotificationHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json payload = Json::parse(data, data + size, nullptr, false);
    const Json params = ZUNChatNotificationHandler::paramsOfPayload(payload);
    const bool usable = payload.is_object() && payload.contains("entry") && payload["entry"].is_object() &&
                        !payload["entry"].empty() && payload["entry"].contains("params") &&
                        payload["entry"]["params"].is_object() && !payload["entry"]["params"].empty();
    ZUN_FUZZ_CHECK(usable == !params.is_null());
    if (usable) ZUN_FUZZ_CHECK(params == payload["entry"]["params"]);
    return 0;
}
