/*
 * Stores text as UTF-16 plus a sorted list of runs, each pointing to a shared, constant attribute
 * dictionary, and answers queries by finding the run that covers an index. Non-empty text has its
 * first run at 0 and empty text has no runs; runIndexAt depends on that. Public calls check their
 * range or index first, then use the unchecked helpers runIndexAt, runEnd and runsInRange. Copies
 * and substrings share dictionaries, so a dictionary must not change once a run points to it.
 */
#include "Platform/CoreText/NSAttributedString.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/PlatformTextUnicode.h"

namespace {

std::shared_ptr<const NSAttributeDictionary> shareAttributes(const NSAttributeDictionary& attributes) {
    return std::make_shared<const NSAttributeDictionary>(attributes);
}

bool sameAttributes(const NSAttributedString::Run& a, const NSAttributedString::Run& b) {
    // The pointer test settles runs that share a dictionary without comparing its entries. Both
    // pointers must be non-null, as the second test dereferences them.
    return a.attributes == b.attributes || *a.attributes == *b.attributes;
}

}  // namespace

NSAttributedString::NSAttributedString(std::string_view string, const NSAttributeDictionary& attributes)
    : NSAttributedString(utf16FromUTF8(string), attributes) {}

NSAttributedString::NSAttributedString(std::u16string string, const NSAttributeDictionary& attributes)
    : text_(std::move(string)) {
    // Empty text gets no run, so the attributes passed with it are not kept.
    if (!text_.empty()) runs_.push_back({0, shareAttributes(attributes)});
}

std::shared_ptr<NSAttributedString> NSAttributedString::withSharedAttributes(
    std::string_view string, std::shared_ptr<const NSAttributeDictionary> attributes) {
    auto made = std::make_shared<NSAttributedString>();
    made->text_ = utf16FromUTF8(string);
    if (!made->text_.empty()) made->runs_.push_back({0, attributes ? std::move(attributes) : shareAttributes({})});
    return made;
}

NSAttributedString::NSAttributedString(const NSAttributedString& other)
    : NSObject(), text_(other.text_), runs_(other.runs_) {}

std::shared_ptr<NSAttributedString> NSAttributedString::copy() const {
    return std::make_shared<NSAttributedString>(*this);
}

std::shared_ptr<NSMutableAttributedString> NSAttributedString::mutableCopy() const {
    return std::make_shared<NSMutableAttributedString>(*this);
}

std::string NSAttributedString::string() const {
    return utf8FromUTF16(text_);
}

void NSAttributedString::checkRange(NSRange range, const char* operation) const {
    // Written as a subtraction because location + length could wrap around for huge values. With
    // 10 units, {4, 6} and {10, 0} pass, while {4, 7} throws.
    if (range.location > text_.size() || range.length > text_.size() - range.location) {
        throw std::out_of_range(std::string("NSAttributedString ") + operation + ": range {" +
                                std::to_string(range.location) + ", " + std::to_string(range.length) +
                                "} out of bounds; length " + std::to_string(text_.size()));
    }
}

size_t NSAttributedString::runIndexAt(NSUInteger index) const {
    // Finds the first run that starts after index and steps back one. With runs at 0, 4 and 9,
    // index 4 finds the run at 9 and returns 1. Without runs the subtraction would wrap, so
    // callers make sure the text is not empty.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](NSUInteger i, const Run& run) { return i < run.location; });
    return static_cast<size_t>(it - runs_.begin()) - 1;
}

NSUInteger NSAttributedString::runEnd(size_t runIndex) const {
    return runIndex + 1 < runs_.size() ? runs_[runIndex + 1].location : text_.size();
}

NSAttributeDictionary NSAttributedString::attributesAtIndex(NSUInteger index, NSRange* effectiveRange) const {
    // The check throws for every index that gets here, the one just past the last character
    // included, because it asks for one unit there.
    if (index >= text_.size()) checkRange({index, 1}, "attributesAtIndex");
    const size_t r = runIndexAt(index);
    if (effectiveRange) *effectiveRange = {runs_[r].location, runEnd(r) - runs_[r].location};
    return *runs_[r].attributes;
}

NSAttributeValue NSAttributedString::attribute(std::string_view name, NSUInteger index, NSRange* effectiveRange) const {
    if (index >= text_.size()) checkRange({index, 1}, "attribute");
    const size_t r = runIndexAt(index);
    const NSAttributeValue& value = NSAttributeValueForName(*runs_[r].attributes, name);
    if (effectiveRange) {
        // Neighbouring runs may differ in other attributes yet agree on this one, so the range
        // grows both ways. If runs at 0 and 3 share a font and the run at 5 has another, asking
        // for the font at 4 gives {0, 5}, where attributesAtIndex gives {3, 2}.
        size_t first = r, last = r;
        while (first > 0 && NSAttributeValueForName(*runs_[first - 1].attributes, name) == value) --first;
        while (last + 1 < runs_.size() && NSAttributeValueForName(*runs_[last + 1].attributes, name) == value) ++last;
        *effectiveRange = {runs_[first].location, runEnd(last) - runs_[first].location};
    }
    return value;
}

void NSAttributedString::enumerateAttributesInRange(NSRange range, NSAttributedStringEnumerationOptions options,
                                                    const AttributesBlock& block) const {
    checkRange(range, "enumerateAttributesInRange");
    // Collect first: a mutable string may be changed by the block.
    std::vector<Run> runs = runsInRange(range);
    std::vector<NSRange> ranges;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Locations from runsInRange count from the start of the range, so the last run ends at
        // range.length. For {2, 5} over runs at 0 and 4, the relative starts 0 and 2 become {2, 2}
        // and {4, 3}.
        const NSUInteger to = i + 1 < runs.size() ? runs[i + 1].location : range.length;
        ranges.push_back({range.location + runs[i].location, to - runs[i].location});
    }
    const bool reverse = options & NSAttributedStringEnumerationReverse;
    bool stop = false;
    for (size_t k = 0; k < runs.size() && !stop; ++k) {
        const size_t i = reverse ? runs.size() - 1 - k : k;
        block(*runs[i].attributes, ranges[i], stop);
    }
}

void NSAttributedString::enumerateAttribute(std::string_view name, NSRange range,
                                            NSAttributedStringEnumerationOptions options,
                                            const AttributeBlock& block) const {
    checkRange(range, "enumerateAttribute");
    // Empty text passes the range check only with an empty range, so this also keeps runIndexAt
    // from being called without runs.
    if (range.length == 0) return;
    // Collect first: a mutable string may be changed by the block.
    struct Stretch {
        NSAttributeValue value;
        NSRange range;
    };
    std::vector<Stretch> stretches;
    const NSUInteger end = NSMaxRange(range);
    for (size_t r = runIndexAt(range.location); r < runs_.size() && runs_[r].location < end; ++r) {
        // The first and last runs may reach outside the range, so both ends are clipped to it.
        const NSUInteger from = std::max(runs_[r].location, range.location);
        const NSUInteger to = std::min(runEnd(r), end);
        const NSAttributeValue& value = NSAttributeValueForName(*runs_[r].attributes, name);
        // Runs that differ only in other attributes extend the last stretch, so the block sees
        // each stretch of one value once.
        if (!stretches.empty() && stretches.back().value == value) {
            stretches.back().range.length = to - stretches.back().range.location;
        } else {
            stretches.push_back({value, {from, to - from}});
        }
    }
    if (options & NSAttributedStringEnumerationReverse) std::reverse(stretches.begin(), stretches.end());
    bool stop = false;
    for (const auto& s : stretches) {
        block(s.value, s.range, stop);
        if (stop) break;
    }
}

std::vector<NSAttributedString::Run> NSAttributedString::runsInRange(NSRange range) const {
    std::vector<Run> runs;
    if (range.length == 0) return runs;
    const NSUInteger end = NSMaxRange(range);
    for (size_t r = runIndexAt(range.location); r < runs_.size() && runs_[r].location < end; ++r) {
        runs.push_back({std::max(runs_[r].location, range.location) - range.location, runs_[r].attributes});
    }
    return runs;
}

std::shared_ptr<NSAttributedString> NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    checkRange(range, "attributedSubstringFromRange");
    auto result = std::make_shared<NSAttributedString>();
    result->text_ = text_.substr(range.location, range.length);
    // The runs are already relative to the new text's start and point to the same dictionaries.
    // Neighbours differed before the cut, so nothing needs merging.
    result->runs_ = runsInRange(range);
    return result;
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString& other) const {
    // Comparing run by run relies on coalesced runs: one look split over two runs would not equal
    // the same look in one.
    if (text_ != other.text_ || runs_.size() != other.runs_.size()) return false;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].location != other.runs_[i].location || !sameAttributes(runs_[i], other.runs_[i])) return false;
    }
    return true;
}

void NSAttributedString::coalesce(std::vector<Run>& runs, NSUInteger textLength) {
    // In place: the kept runs move down over the dropped ones (a run is read
    // before anything moves onto it).
    size_t kept = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // A run ends where the next one starts, so dropping a run hands its stretch to the run
        // kept before it. For length 7 with A at 0, B at 2, A at 2 and A at 5, B is empty and the
        // later two equal the first, which leaves A at 0.
        const NSUInteger end = i + 1 < runs.size() ? runs[i + 1].location : textLength;
        if (end <= runs[i].location) continue;
        if (kept > 0 && sameAttributes(runs[kept - 1], runs[i])) continue;
        if (kept != i) runs[kept] = std::move(runs[i]);
        ++kept;
    }
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.end());
}

CGRect NSAttributedString::boundingRectWithSize(CGSize size, NSStringDrawingOptions options) const {
    return PlatformTextLayout::boundingRect(*this, size, options);
}
