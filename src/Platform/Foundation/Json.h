#pragma once
// The app's dictionary/array/string/number/null value: nlohmann::json.
// Headers include only the forward declaration; sources that read or build
// values include <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::json;
