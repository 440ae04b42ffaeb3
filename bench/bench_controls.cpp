// The per-row texts of the shared controls: a relative date per call (the
// shared formatters and calendar made once) against a plain snprintf of the
// same numbers, and the emoji-tag parser over 1 MB of tagged text against a
// plain copy of that text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "General/Controls/ZUNDateManager.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/NSDate.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"

namespace {

const std::size_t kBenchControlsMegabyte = benchSize<std::size_t>(1 << 20, 1 << 16);

// Ages from seconds to weeks, so every branch of the relative text is taken.
constexpr std::int64_t kBenchControlsAges[] = {30, 600, 5000, 90000, 180000, 300000, 900000, 40000000};

void RelativeDateDisplayString(benchmark::State& state) {
    const auto manager = ZUNDateManager::manager();
    const auto now = static_cast<std::int64_t>(NSDate::date().timeIntervalSince1970());
    std::size_t i = 0;
    std::size_t empty = 0;
    for (auto _ : state) {
        auto text = manager->serverTimeToDetailDisplayString(now - kBenchControlsAges[i++ % 8], true);
        if (text.empty()) ++empty;
        benchmark::DoNotOptimize(text);
    }
    if (empty != 0) state.SkipWithError("a date had no display text");
}
BENCHMARK(RelativeDateDisplayString);

void RelativeDatePlainSnprintf(benchmark::State& state) {
    const auto now = static_cast<std::int64_t>(NSDate::date().timeIntervalSince1970());
    std::size_t i = 0;
    for (auto _ : state) {
        const std::int64_t t = now - kBenchControlsAges[i++ % 8];
        char text[32];
        std::snprintf(text, sizeof text, "%d-%d %d:%02d", static_cast<int>(t / 2592000 % 12 + 1),
                      static_cast<int>(t / 86400 % 30 + 1), static_cast<int>(t / 3600 % 24),
                      static_cast<int>(t / 60 % 60));
        std::string copy(text);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(RelativeDatePlainSnprintf);

// 1 MB of chat-like text with a tag every few words, in paragraphs of at most
// 150 tags (a message never carries more than the limit).
std::string benchControlsTaggedText() {
    static const char* const pieces[] = {"今天", "#12\xE2\x80\x8B", " GG ", "#1", "哈哈哈", " #999 ", "好的", "#140"};
    std::string text;
    std::size_t tags = 0, i = 0;
    while (text.size() < kBenchControlsMegabyte) {
        const char* piece = pieces[i++ % 8];
        if (piece[0] == '#' || piece[1] == '#') ++tags;
        text += piece;
        if (tags == 150) {
            text += "\n";
            tags = 0;
        }
    }
    return text;
}

void EmojiTagParserOneMegabyte(benchmark::State& state) {
    // The app parses one message at a time: the megabyte as its paragraphs.
    const std::string text = benchControlsTaggedText();
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        paragraphs.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ZUNRevavEmojiTextParser parser;
    std::size_t parsed = 0;
    for (auto _ : state) {
        for (const auto& paragraph : paragraphs) {
            NSMutableAttributedString attributed(paragraph);
            const bool converted = parser.parseText(&attributed, nullptr);
            if (converted) ++parsed;
            benchmark::DoNotOptimize(converted);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Every paragraph holds one to 150 tags: each is parsed (the limit is not passed).
    if (parsed != state.iterations() * paragraphs.size()) state.SkipWithError("a paragraph's tags were not parsed");
}
BENCHMARK(EmojiTagParserOneMegabyte)->Unit(benchmark::kMillisecond);

void EmojiTagParserPlainCopy(benchmark::State& state) {
    const std::string text = benchControlsTaggedText();
    for (auto _ : state) {
        NSMutableAttributedString attributed(text);
        benchmark::DoNotOptimize(attributed.length());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(EmojiTagParserPlainCopy)->Unit(benchmark::kMillisecond);

void EmojiTagMatchingOneMegabyte(benchmark::State& state) {
    const NSMutableAttributedString text(benchControlsTaggedText());
    std::size_t found = 0;
    for (auto _ : state) {
        auto ranges = ZUNRevavEmojiTextParser::tagRangesInText(text.utf16String(), SIZE_MAX);
        found = ranges.size();
        benchmark::DoNotOptimize(found);
    }
    // Half the pieces are tags: far more than a thousand in the megabyte.
    if (found < 1000) state.SkipWithError("the tags in the text were not found");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBenchControlsMegabyte));
}
BENCHMARK(EmojiTagMatchingOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
