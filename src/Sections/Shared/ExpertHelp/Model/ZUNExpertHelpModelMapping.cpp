#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModelMapping.h"

#include <nlohmann/json.hpp>

JSONTransformer<Json> ZUNExpertHelpModelMapping::objectOnlyTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (!value.is_object()) return std::nullopt;
                return value;
            },
            nullptr};
}
