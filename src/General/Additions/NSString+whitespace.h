#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Line-feed patterns and cleaning of texts shown in lists. The patterns hold a
// real line feed.

// "(\n){count,}": a run of at least count line feeds.
std::string repeatNewlineWithCount(std::int64_t count);
// "^" followed by the count-1 pattern: line feeds at the start of a text.
std::string startWithNewlinePattern();
// The count-2 pattern.
std::string repeatNewline();

// Removes leading line feeds, trims white space and line ends from both ends
// and folds every run of two or more line feeds into one. An empty text, or
// one with nothing left after trimming, comes back unchanged.
std::string deleteWhitespaceAndNewline(std::string_view text);
// The same, but none where the text has nothing left after trimming (an empty
// text still comes back as it is).
std::optional<std::string> deleteWhitespaceAndNewlineEx(std::string_view text);
