/*
 * Edits attributed text by replacing a stretch of characters together with its runs. Character
 * edits go through replace, which updates the runs and then the text; attribute edits go straight
 * to spliceRuns with the length unchanged. The functions that set a whole string with shared
 * attributes bypass both and fill text_ and runs_ themselves. Each path has to end with sorted,
 * merged runs that cover the text from 0, or none for empty text. Dictionaries may be shared with
 * other strings, so changing one means copying it first.
 */
#include "Platform/CoreText/NSMutableAttributedString.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/Foundation/NSStringUnicode.h"

// Expects a checked range, text_ still at its old length, and inserted runs whose locations count
// from 0. Example: runs A at 0, B at 2 and C at 4 over 6 units, with {1, 2} replaced by 3 units of
// X. The window becomes A at 0, X at 1 and B at 4, C moves from 4 to 5, and the new length is 7.
void NSMutableAttributedString::spliceRuns(NSRange range, NSUInteger newLength, std::vector<Run> inserted) {
    // Edited in place: the runs before the range keep their places, the runs
    // after it only move by the change of length. Runs can become empty or
    // equal to a neighbour only in the window from the last run before the
    // range to the first run after it, so only that window is coalesced; an
    // edit costs the window plus a shift of the tail's offsets, not a copy of
    // every run.
    const NSUInteger end = NSMaxRange(range);
    const NSUInteger newStart = range.location + newLength;  // where the text after the range begins now
    const size_t before =
        static_cast<size_t>(std::lower_bound(runs_.begin(), runs_.end(), range.location,
                                             [](const Run& run, NSUInteger at) { return run.location < at; }) -
                            runs_.begin());
    // The run holding the first unit after the range. For an insertion inside a run this is also
    // the run before the range, so it enters the window twice, split around the new text; coalesce
    // joins the halves again if nothing different lies between.
    const size_t after = end < text_.size() ? runIndexAt(end) : runs_.size();

    const size_t windowStart = before > 0 ? before - 1 : 0;
    std::vector<Run> window;
    window.reserve(inserted.size() + 2);
    if (before > 0) window.push_back(runs_[before - 1]);
    for (auto& run : inserted) {
        run.location += range.location;
        window.push_back(std::move(run));
    }
    size_t tail = after;
    if (after < runs_.size()) {
        window.push_back({newStart, runs_[after].attributes});
        tail = after + 1;
    }
    // Subtracting first cannot wrap, because the runs from tail on start after end.
    for (size_t i = tail; i < runs_.size(); ++i) runs_[i].location = runs_[i].location - end + newStart;
    // Where the window's last run stops: at the next untouched run, or at the end of the text as
    // it will be after the edit.
    const NSUInteger windowEnd = tail < runs_.size() ? runs_[tail].location : text_.size() - range.length + newLength;
    coalesce(window, windowEnd);

    // The window takes the place of the old runs from windowStart up to tail. Slots both have in
    // common are overwritten, then the surplus is inserted or the leftover erased, so the tail
    // shifts at most once.
    const size_t replaced = tail - windowStart;
    const size_t common = std::min(replaced, window.size());
    std::move(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(common),
              runs_.begin() + static_cast<std::ptrdiff_t>(windowStart));
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(windowStart + common);
    if (window.size() > replaced) {
        runs_.insert(at, std::make_move_iterator(window.begin() + static_cast<std::ptrdiff_t>(common)),
                     std::make_move_iterator(window.end()));
    } else {
        runs_.erase(at, at + static_cast<std::ptrdiff_t>(replaced - common));
    }
}

void NSMutableAttributedString::replace(NSRange range, std::u16string_view chars, std::vector<Run> inserted) {
    // The runs go first, because spliceRuns reads the old length from text_.
    spliceRuns(range, chars.size(), std::move(inserted));
    text_.replace(range.location, range.length, chars);
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, std::string_view string) {
    checkRange(range, "replaceCharactersInRange");
    // The converted temporary lives until the call returns, so the view into it stays valid.
    replaceCharactersInRange(range, std::u16string_view(utf16FromUTF8(string)));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, std::u16string_view string) {
    checkRange(range, "replaceCharactersInRange");
    std::vector<Run> inserted;
    if (!string.empty()) {
        std::shared_ptr<const NSAttributeDictionary> attributes;
        // Plain characters take the look of the first replaced character; a pure insertion takes
        // that of the character before it, or of the first character when inserting at 0. With "a"
        // bold and "b" plain, inserting at 1 gives bold text, while replacing {1, 1} gives plain
        // text.
        if (range.length > 0) {
            attributes = runs_[runIndexAt(range.location)].attributes;
        } else if (range.location > 0) {
            attributes = runs_[runIndexAt(range.location - 1)].attributes;
        } else if (!text_.empty()) {
            attributes = runs_.front().attributes;
        } else {
            attributes = std::make_shared<const NSAttributeDictionary>();
        }
        inserted.push_back({0, std::move(attributes)});
    }
    replace(range, string, std::move(inserted));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString& string) {
    checkRange(range, "replaceCharactersInRange");
    // Copy first: string may be this very object.
    const std::u16string chars = string.utf16String();
    std::vector<Run> runs = string.attributeRuns();
    replace(range, chars, std::move(runs));
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
    checkRange(range, "deleteCharactersInRange");
    replace(range, {}, {});
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& string, NSUInteger location) {
    // Checked here so that the exception names this operation; the call below would report its
    // own.
    checkRange({location, 0}, "insertAttributedString");
    replaceCharactersInRange({location, 0}, string);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& string) {
    replaceCharactersInRange({length(), 0}, string);
}

void NSMutableAttributedString::setAttributedString(const NSAttributedString& string) {
    replaceCharactersInRange({0, length()}, string);
}

template <typename Change>
void NSMutableAttributedString::changeAttributes(NSRange range, const char* operation, Change change) {
    checkRange(range, operation);
    if (range.length == 0) return;
    std::vector<Run> middle = runsInRange(range);
    for (auto& run : middle) {
        // The old dictionary may be in use by copies or substrings of this text, so the change
        // goes into a fresh one.
        auto attributes = std::make_shared<NSAttributeDictionary>(*run.attributes);
        change(*attributes);
        run.attributes = std::move(attributes);
    }
    // Runs that the change made equal are merged here: runs with kern 1 and kern 2 become one when
    // both are set to 3 and nothing else differs.
    spliceRuns(range, range.length, std::move(middle));
}

std::shared_ptr<NSMutableAttributedString> NSMutableAttributedString::stringWithSharedAttributes(
    std::string_view string, std::shared_ptr<const NSAttributeDictionary> attributes) {
    auto text = std::make_shared<NSMutableAttributedString>();
    text->text_ = utf16FromUTF8(string);
    if (!attributes) attributes = std::make_shared<const NSAttributeDictionary>();
    if (!text->text_.empty()) text->runs_.push_back({0, std::move(attributes)});
    return text;
}

void NSMutableAttributedString::setStringWithSharedAttributes(std::string_view string,
                                                              std::shared_ptr<const NSAttributeDictionary> attributes) {
    text_.clear();
    appendUTF16FromUTF8(text_, string);
    runs_.clear();
    if (text_.empty()) return;
    if (!attributes) attributes = std::make_shared<const NSAttributeDictionary>();
    runs_.push_back({0, std::move(attributes)});
}

namespace {

// Checks the runs of stringWithSharedAttributeRuns for a text of length units.
void checkSharedAttributeRuns(std::span<const NSAttributedString::Run> runs, NSUInteger length) {
    // An empty list passes; settleSharedRuns then gives the text one run without attributes.
    if (!runs.empty() && runs.front().location != 0) {
        throw std::invalid_argument("NSMutableAttributedString stringWithSharedAttributeRuns: no run at 0");
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // A run exactly at the end, or several at one location, are accepted. They cover nothing,
        // and coalescing drops them.
        if (runs[i].location > length) {
            throw std::out_of_range("NSMutableAttributedString stringWithSharedAttributeRuns: run at " +
                                    std::to_string(runs[i].location) + " beyond length " + std::to_string(length));
        }
        if (i > 0 && runs[i].location < runs[i - 1].location) {
            throw std::invalid_argument("NSMutableAttributedString stringWithSharedAttributeRuns: runs out of order");
        }
    }
}

}  // namespace

std::shared_ptr<NSMutableAttributedString> NSMutableAttributedString::stringWithSharedAttributeRuns(
    std::u16string string, std::vector<Run> runs) {
    // Must come before the moves below, which would leave nothing to check.
    checkSharedAttributeRuns(runs, string.size());
    auto text = std::make_shared<NSMutableAttributedString>();
    text->text_ = std::move(string);
    text->runs_ = std::move(runs);
    text->settleSharedRuns();
    return text;
}

void NSMutableAttributedString::setCharactersWithSharedAttributeRuns(std::u16string_view characters,
                                                                     std::span<const Run> runs) {
    checkSharedAttributeRuns(runs, characters.size());
    text_.assign(characters);
    // The span must not point into this string's own runs_, since a vector cannot be assigned from
    // its own elements.
    runs_.assign(runs.begin(), runs.end());
    settleSharedRuns();
}

void NSMutableAttributedString::setCharactersTakingSharedAttributeRuns(std::u16string_view characters,
                                                                       std::vector<Run>& runs) {
    checkSharedAttributeRuns(runs, characters.size());
    text_.assign(characters);
    // The caller gets this string's former runs back in the vector, whose storage it can use
    // again. If the check throws, both sides are unchanged.
    runs_.swap(runs);
    settleSharedRuns();
}

void NSMutableAttributedString::settleSharedRuns() {
    if (text_.empty()) {
        runs_.clear();
        return;
    }
    // Null dictionaries are filled in before coalescing, which dereferences them to compare
    // neighbours.
    for (Run& run : runs_) {
        if (!run.attributes) run.attributes = std::make_shared<const NSAttributeDictionary>();
    }
    if (runs_.empty()) runs_.push_back({0, std::make_shared<const NSAttributeDictionary>()});
    coalesce(runs_, text_.size());
}

void NSMutableAttributedString::setAttributes(const NSAttributeDictionary& attributes, NSRange range) {
    checkRange(range, "setAttributes");
    if (range.length == 0) return;
    setSharedAttributes(std::make_shared<const NSAttributeDictionary>(attributes), range);
}

void NSMutableAttributedString::setSharedAttributes(std::shared_ptr<const NSAttributeDictionary> attributes,
                                                    NSRange range) {
    // The range's runs are replaced by one run: the dictionaries they had do
    // not matter, so none is copied.
    checkRange(range, "setAttributes");
    if (range.length == 0) return;
    if (!attributes) attributes = std::make_shared<const NSAttributeDictionary>();
    std::vector<Run> replaced;
    replaced.push_back({0, std::move(attributes)});
    spliceRuns(range, range.length, std::move(replaced));
}

void NSMutableAttributedString::addAttribute(std::string_view name, const NSAttributeValue& value, NSRange range) {
    // Tested before the range, so a null value throws even when the range is empty or out of
    // bounds.
    if (value.isNull()) {
        throw std::invalid_argument("NSMutableAttributedString addAttribute: null value for " + std::string(name));
    }
    changeAttributes(range, "addAttribute", [&](NSAttributeDictionary& a) {
        auto it = a.find(name);
        if (it == a.end()) {
            a.emplace(std::string(name), value);
        } else {
            it->second = value;
        }
    });
}

void NSMutableAttributedString::addAttributes(const NSAttributeDictionary& attributes, NSRange range) {
    // All values are tested before any change, so one null among several leaves the text as it
    // was.
    for (const auto& [name, value] : attributes) {
        if (value.isNull()) {
            throw std::invalid_argument("NSMutableAttributedString addAttributes: null value for " + name);
        }
    }
    changeAttributes(range, "addAttributes", [&](NSAttributeDictionary& a) {
        for (const auto& [name, value] : attributes) a.insert_or_assign(name, value);
    });
}

void NSMutableAttributedString::removeAttribute(std::string_view name, NSRange range) {
    changeAttributes(range, "removeAttribute", [&](NSAttributeDictionary& a) {
        // Removing an absent name changes no attributes; the copied dictionary still equals the
        // old one.
        auto it = a.find(name);
        if (it != a.end()) a.erase(it);
    });
}
