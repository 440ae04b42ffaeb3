#pragma once
// Attributed text that can change. Every range is checked first: a range
// beyond the text throws std::out_of_range and leaves the text as it was.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    NSMutableAttributedString() = default;
    NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}
    // With a dictionary that is shared, not copied, as an immutable dictionary
    // is retained: texts made from one set of attributes share it (null: no
    // attributes).
    static std::shared_ptr<NSMutableAttributedString> stringWithSharedAttributes(
        std::string_view string, std::shared_ptr<const NSAttributeDictionary> attributes);
    // Replaces the whole text by that text, decoded into this text's own
    // buffers (kept: a text filled again and again stops allocating once they
    // are large enough, and the characters are not copied from elsewhere).
    void setStringWithSharedAttributes(std::string_view string,
                                       std::shared_ptr<const NSAttributeDictionary> attributes);
    // The same with several stretches at once: runs says where each starts
    // (UTF-16 offsets, increasing, the first at 0; null attributes: none),
    // neighbours with equal attributes merge, as setSharedAttributes stretch
    // after stretch would leave them. A run beyond the text throws
    // std::out_of_range, runs out of order std::invalid_argument.
    static std::shared_ptr<NSMutableAttributedString> stringWithSharedAttributeRuns(std::u16string string,
                                                                                    std::vector<Run> runs);
    // Replaces the whole text so, keeping the text's buffers: a text filled
    // again and again stops allocating once they are large enough.
    void setCharactersWithSharedAttributeRuns(std::u16string_view characters, std::span<const Run> runs);
    // The same taking the runs themselves: runs is left with the text's
    // former ones, to be emptied and filled for the next time.
    void setCharactersTakingSharedAttributeRuns(std::u16string_view characters, std::vector<Run>& runs);

    // New characters take the attributes of the first replaced character; when
    // none is replaced, of the character before range, else of the one after.
    void replaceCharactersInRange(NSRange range, std::string_view string);
    void replaceCharactersInRange(NSRange range, std::u16string_view string);
    // New characters keep their own attributes.
    void replaceCharactersInRange(NSRange range, const NSAttributedString& string);
    void deleteCharactersInRange(NSRange range);
    void insertAttributedString(const NSAttributedString& string, NSUInteger location);
    void appendAttributedString(const NSAttributedString& string);
    void setAttributedString(const NSAttributedString& string);

    // Replaces every attribute of range.
    void setAttributes(const NSAttributeDictionary& attributes, NSRange range);
    // The same with a dictionary that is shared, not copied (null: none).
    void setSharedAttributes(std::shared_ptr<const NSAttributeDictionary> attributes, NSRange range);
    // Adds or replaces one attribute; a null value throws std::invalid_argument.
    void addAttribute(std::string_view name, const NSAttributeValue& value, NSRange range);
    void addAttributes(const NSAttributeDictionary& attributes, NSRange range);
    void removeAttribute(std::string_view name, NSRange range);

private:
    // Null attributes become empty ones, equal neighbours merge (the text
    // and runs set as stringWithSharedAttributeRuns takes them).
    void settleSharedRuns();
    // Replaces the runs of range by inserted (locations relative to range) for
    // a text whose range will hold newLength characters.
    void spliceRuns(NSRange range, NSUInteger newLength, std::vector<Run> inserted);
    void replace(NSRange range, std::u16string_view chars, std::vector<Run> inserted);
    template <typename Change>
    void changeAttributes(NSRange range, const char* operation, Change change);
};
