// Text layout throughput: 1 MB of mixed CJK and Latin text laid out at a
// phone's width, and the per-call cost of measuring a short label text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIFont.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr CGFloat kPhoneTextWidth = 375 - 2 * 15;

// Deterministic text: paragraphs of Chinese sentences with Latin words,
// numbers, punctuation and the odd emoji, until `bytes` of UTF-8.
std::string mixedText(size_t bytes, bool paragraphs) {
    static const char* const pieces[] = {
        "今天的比赛非常精彩，",
        "大家都在讨论新版本的平衡性。",
        "Patch notes ",
        "mention 12 heroes ",
        "and a new map. ",
        "我觉得这个角色太强了！",
        "👍 ",
        "forum thread #1024 ",
        "欢迎加入我们的公会",
        "（每周五晚上八点活动）。",
        "GG WP ",
        "😂😂 ",
        "攻略：先升级装备，再挑战副本。",
        "https://example.com/a/b ",
    };
    std::string text;
    text.reserve(bytes + 64);
    uint32_t seed = 12345;
    size_t sinceBreak = 0;
    while (text.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        text += pieces[(seed >> 16) % std::size(pieces)];
        if (paragraphs && ++sinceBreak > 4 + (seed >> 8) % 20) {
            text += "\n";
            sinceBreak = 0;
        }
    }
    return text;
}

NSAttributeDictionary bodyAttributes() {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setLineSpacing(4);
    return {{NSFontAttributeName, UIFont::systemFontOfSize(15)}, {NSParagraphStyleAttributeName, style}};
}

void layOut(benchmark::State& state, const std::string& utf8) {
    const NSAttributedString text(utf8, bodyAttributes());
    PlatformTextContainer container;
    container.size.width = kPhoneTextWidth;
    size_t lines = 0;
    CGSize used = CGSizeZero;
    for (auto _ : state) {
        PlatformTextLayout layout(text, container);
        lines = layout.lines().size();
        used = layout.usedSize();
        benchmark::DoNotOptimize(used);
    }
    // A megabyte at a phone's width runs to many lines, none wider than the width.
    if (lines < 2 || used.height <= 0 || used.width <= 0 || used.width > kPhoneTextWidth + 1)
        state.SkipWithError("the text was not laid out in lines at the width");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["utf16_units"] = static_cast<double>(text.length());
}

void BM_LayoutMixedParagraphs1MB(benchmark::State& state) {
    layOut(state, mixedText(kMegabyte, true));
}
BENCHMARK(BM_LayoutMixedParagraphs1MB)->Unit(benchmark::kMillisecond);

void BM_LayoutMixedSingleParagraph1MB(benchmark::State& state) {
    layOut(state, mixedText(kMegabyte, false));
}
BENCHMARK(BM_LayoutMixedSingleParagraph1MB)->Unit(benchmark::kMillisecond);

void BM_LayoutLatin1MB(benchmark::State& state) {
    std::string text;
    while (text.size() < kMegabyte) text += "The quick brown fox jumps over the lazy dog, again and again. ";
    layOut(state, text);
}
BENCHMARK(BM_LayoutLatin1MB)->Unit(benchmark::kMillisecond);

// A list cell's title: two lines, truncated at the tail.
void BM_MeasureShortLabel(benchmark::State& state) {
    const NSAttributedString text("攻略：先升级装备，再挑战副本 Patch notes mention 12 heroes 👍", bodyAttributes());
    PlatformTextContainer container;
    container.size.width = 200;
    container.maximumNumberOfLines = 2;
    container.lineBreakMode = NSLineBreakByTruncatingTail;
    size_t lines = 0;
    CGSize used = CGSizeZero;
    for (auto _ : state) {
        PlatformTextLayout layout(text, container);
        lines = layout.lines().size();
        used = layout.usedSize();
        benchmark::DoNotOptimize(used);
    }
    if (lines == 0 || lines > 2 || used.height <= 0 || used.width <= 0)
        state.SkipWithError("the label was not laid out in one or two lines");
}
BENCHMARK(BM_MeasureShortLabel);

// A comment list's texts as its row heights measure them: one to twelve
// sentences of Chinese with English in one shared attribute dictionary,
// measured in word-wrapped lines with the collapsed rows' limit, one text
// after another (the texts made once: only the measure counts).
void BM_MeasureCommentTexts(benchmark::State& state) {
    auto justified = std::make_shared<NSMutableParagraphStyle>();
    justified->setAlignment(NSTextAlignmentJustified);
    const auto attributes = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{
        {NSFontAttributeName, UIFont::systemFontOfSize(16)}, {NSParagraphStyleAttributeName, justified}});
    std::vector<std::shared_ptr<NSMutableAttributedString>> texts;
    for (int sentences = 1; sentences <= 12; ++sentences) {
        std::string text;
        for (int s = 0; s < sentences; ++s) text += "这一局打得真不错，下次再一起开黑吧！Good game, well played. ";
        texts.push_back(NSMutableAttributedString::stringWithSharedAttributes(text, attributes));
    }
    PlatformTextContainer container;
    container.size.width = 290;
    container.lineBreakMode = NSLineBreakByWordWrapping;
    size_t measured = 0;
    for (auto _ : state) {
        measured = 0;
        for (const auto& text : texts) {
            const auto measurement = PlatformTextLayout::measure(*text, container, 8);
            if (measurement.lineCount > 0 && measurement.limitedUsedSize.height > 0) ++measured;
            benchmark::DoNotOptimize(measurement.limitedUsedSize);
        }
    }
    if (measured != texts.size()) state.SkipWithError("not every comment text was measured in lines");
    state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_MeasureCommentTexts);

}  // namespace
