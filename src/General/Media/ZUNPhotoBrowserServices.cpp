#include "General/Media/ZUNPhotoBrowserServices.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"

std::optional<long> ZUNZoomTransitionIndexOfContext(const Json& context) {
    if (!context.is_object()) return std::nullopt;
    const auto found = context.find(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey);
    if (found == context.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<long>();
}

ZUNPhotoBrowserServices& ZUNPhotoBrowserServices::shared() {
    ZUN_ASSERT_MAIN_THREAD();
    static ZUNPhotoBrowserServices services;
    return services;
}
