#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Support/Model/JSONAdapter.h"
#include "Support/Model/JSONModel.h"

// Transformers the expert records share (not for other users).
namespace ZUNExpertHelpModelMapping {

// The records of a JSON array that map to a T, in order; null elements and
// elements that do not map are left out, and anything that is not an array
// gives none (an empty list). Written back as an array of objects.
template <typename T>
JSONTransformer<std::vector<std::shared_ptr<T>>> modelListLeavingOutFailuresTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<T>>> {
                std::vector<std::shared_ptr<T>> models;
                for (auto& model : JSONAdapter::modelsOfClassLeavingOutFailures<T>(value)) {
                    if (model) models.push_back(std::move(model));
                }
                return models;
            },
            nullptr};
}

// A JSON object as it is; any other value gives null.
JSONTransformer<Json> objectOnlyTransformer();

}  // namespace ZUNExpertHelpModelMapping
