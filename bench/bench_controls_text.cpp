// Row-height estimates of long texts: the expandable label's height estimate
// of a 2,000-character text (collapsed, which squeezes and lays out the text,
// and expanded) against one plain bounding-rectangle measure of the same text.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"

namespace {

constexpr CGFloat kBenchTextWidth = 343;

// About 2,000 characters: words, blanks and a line break every few
// sentences, as a user's description has them.
std::shared_ptr<NSAttributedString> benchTextDescription() {
    std::string text;
    int sentence = 0;
    while (text.size() < 2000) {
        text += "The line-up keeps its healer in the back row and opens with two fast attackers. ";
        if (++sentence % 3 == 0) text += "\n\n  ";
    }
    text.resize(2000);
    return std::make_shared<NSAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(14)}});
}

void ExpandableLabelEstimateCollapsed(benchmark::State& state) {
    const auto text = benchTextDescription();
    CGFloat height = 0;
    for (auto _ : state) {
        height =
            ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*text, kBenchTextWidth, false);
        benchmark::DoNotOptimize(height);
    }
    if (height <= 0) state.SkipWithError("the collapsed text has no height");
}
BENCHMARK(ExpandableLabelEstimateCollapsed);

void ExpandableLabelEstimateExpanded(benchmark::State& state) {
    const auto text = benchTextDescription();
    CGFloat height = 0;
    for (auto _ : state) {
        height =
            ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*text, kBenchTextWidth, true);
        benchmark::DoNotOptimize(height);
    }
    // 2,000 characters at 343 points run to many lines: taller than the collapsed rows.
    if (height <=
        ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*text, kBenchTextWidth, false))
        state.SkipWithError("the expanded text is no taller than the collapsed one");
}
BENCHMARK(ExpandableLabelEstimateExpanded);

void PlainBoundingRectBaseline(benchmark::State& state) {
    const auto text = benchTextDescription();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            text->boundingRectWithSize(CGSizeMake(kBenchTextWidth, std::numeric_limits<CGFloat>::max()),
                                       NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading));
    }
}
BENCHMARK(PlainBoundingRectBaseline);

}  // namespace
