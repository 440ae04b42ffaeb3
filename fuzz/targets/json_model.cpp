// The JSON-to-model mapping, over a model with a member of every supported
// kind. The input is JSON text. Properties: a model maps back to JSON that
// maps to an equal model; an integer member read from text is the device's
// integerValue of the text, saturating (never wrapping), and a narrower
// integer member is that value clamped to its range.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzOracles.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/Model/JSONAdapter.h"
#include "Support/Model/JSONModel.h"

namespace {

class FuzzModel : public JSONModel {
public:
    std::string name;
    std::optional<std::string> note;
    bool flag = false;
    std::int64_t count = 0;
    std::uint64_t size = 0;
    std::int32_t small = 0;
    std::int16_t tiny = 0;
    double ratio = 0;
    float scale = 0;
    Json extra;
    std::vector<std::string> tags;
    std::optional<NSURL> link;
    std::int64_t nestedCount = 0;
    std::shared_ptr<FuzzModel> child;
    std::vector<std::shared_ptr<FuzzModel>> children;

    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls = JSONModelClassBuilder<FuzzModel>("FuzzModel", nullptr)
                                               .property("name", &FuzzModel::name)
                                               .property("note", &FuzzModel::note)
                                               .property("flag", &FuzzModel::flag)
                                               .property("count", &FuzzModel::count)
                                               .property("size", &FuzzModel::size)
                                               .property("small", &FuzzModel::small)
                                               .property("tiny", &FuzzModel::tiny)
                                               .property("ratio", &FuzzModel::ratio)
                                               .property("scale", &FuzzModel::scale)
                                               .property("extra", &FuzzModel::extra)
                                               .property("tags", &FuzzModel::tags)
                                               .property("link", &FuzzModel::link)
                                               .property("nestedCount", &FuzzModel::nestedCount, "meta.count")
                                               .property("child", &FuzzModel::child)
                                               .property("children", &FuzzModel::children)
                                               .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

template <typename I>
I clampedTo(std::int64_t value) {
    if (value > static_cast<std::int64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    if (json->is_array()) {
        (void)JSONAdapter::modelsOfClassLeavingOutFailures<FuzzModel>(*json);
        return 0;
    }
    const auto model = JSONAdapter::modelOfClass<FuzzModel>(*json);
    if (!model) return 0;
    for (const char* key : {"count", "small", "tiny"}) {
        const auto it = json->find(key);
        if (it == json->end() || !it->is_string()) continue;
        const std::int64_t expected = zunFuzzReferenceIntegerValue(it->get<std::string>());
        if (std::string_view(key) == "count") ZUN_FUZZ_CHECK(model->count == expected);
        if (std::string_view(key) == "small") ZUN_FUZZ_CHECK(model->small == clampedTo<std::int32_t>(expected));
        if (std::string_view(key) == "tiny") ZUN_FUZZ_CHECK(model->tiny == clampedTo<std::int16_t>(expected));
    }
    const Json written = JSONAdapter::JSONDictionaryFromModel(*model);
    const auto again = JSONAdapter::modelOfClass<FuzzModel>(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->isEqual(*model));
    ZUN_FUZZ_CHECK(model->copy()->isEqual(*model));
    return 0;
}
