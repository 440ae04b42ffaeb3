// Remote-notification payloads as the system delivers them. Properties: the
// dispatcher always picks a handler; a payload with a type reaches the
// handler declaring exactly that type or the default handler, which declares
// none; the default handler's alert always has a title and an action title.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Messages/Notifications/ZUNDefaultNotificationHandler.h"
#include "Sections/Messages/Notifications/ZUNNotificationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto payload = NSJSONSerialization::JSONObjectWithData(input);
    if (!payload) return 0;
    const auto manager = ZUNNotificationManager::manager();
    const auto type = ZUNNotificationManager::typeForNotification(*payload);
    if (type) {
        ZUN_FUZZ_CHECK(!type->empty());
        ZUN_FUZZ_CHECK(payload->is_object() && (*payload)["type"] == *type);
    }
    const auto handler = manager->handlerForNotification(*payload);
    ZUN_FUZZ_CHECK(handler != nullptr);
    if (handler == manager->defaultNotificationHandler()) {
        ZUN_FUZZ_CHECK(!handler->notificationType().has_value());
    } else {
        ZUN_FUZZ_CHECK(type.has_value() && handler->notificationType() == type);
    }
    const auto alert = ZUNDefaultNotificationHandler::alertForPayload(*payload);
    ZUN_FUZZ_CHECK(!alert.title.empty());
    ZUN_FUZZ_CHECK(!alert.actionTitle.empty());
    return 0;
}
