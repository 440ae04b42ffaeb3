// Server-described text runs of the game rankings: {"style": {class: style},
// "lines": [[run…]…]}, or any JSON (used as both). Properties: a line that is
// an array gives a text that holds every string "text" of its object runs in
// order; every character carries a font and a colour; a block's height is
// finite, not negative, 0 exactly for no lines; laying the block out leaves
// one label per line.
#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/UIKit/UIView.h"
#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const Json style = json->is_object() && json->contains("style") ? (*json)["style"] : *json;
    const Json lines = json->is_object() && json->contains("lines") ? (*json)["lines"] : *json;
    ZUNFlowLabelLayouter layouter(style);
    if (lines.is_array()) {
        for (const auto& line : lines) {
            auto text = layouter.stringWithData(line);
            ZUN_FUZZ_CHECK(text != nullptr || !line.is_array());
            if (!text) continue;
            std::string expected;
            for (const auto& run : line)
                if (run.is_object() && run.contains("text") && run["text"].is_string())
                    expected += run["text"].get<std::string>();
            std::string shown = text->string();
            // Indents are blanks in front of runs; the run texts stay in order.
            std::size_t at = 0;
            for (char c : expected) {
                at = shown.find(c, at);
                ZUN_FUZZ_CHECK(at != std::string::npos);
                ++at;
            }
            for (NSUInteger i = 0; i < text->length(); ++i) {
                const auto attributes = text->attributesAtIndex(i);
                ZUN_FUZZ_CHECK(!NSAttributeValueForName(attributes, NSFontAttributeName).isNull());
                ZUN_FUZZ_CHECK(!NSAttributeValueForName(attributes, NSForegroundColorAttributeName).isNull());
            }
        }
    }
    const double height = layouter.estimateHeightWithData(lines, 300);
    ZUN_FUZZ_CHECK(std::isfinite(height) && height >= 0);
    if (!lines.is_array() || lines.empty()) ZUN_FUZZ_CHECK(height == 0);
    auto container = std::make_shared<UIView>();
    layouter.layoutView(container, lines);
    ZUN_FUZZ_CHECK(container->subviews().size() == (lines.is_array() ? lines.size() : 0));
    return 0;
}
