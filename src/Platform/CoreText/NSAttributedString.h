#pragma once
// Text with attributes over ranges of UTF-16 code units. The characters are
// kept as UTF-16; string() gives UTF-8. Ranges beyond the text throw
// std::out_of_range (the platform's range exception) and change nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"

class NSMutableAttributedString;

enum NSAttributedStringEnumerationOptions : unsigned long {
    NSAttributedStringEnumerationNone = 0,
    NSAttributedStringEnumerationReverse = 1UL << 1,
    // Ranges are always the longest ones; the option is accepted.
    NSAttributedStringEnumerationLongestEffectiveRangeNotRequired = 1UL << 20,
};

class NSAttributedString : public NSObject {
public:
    // One stretch of equal attributes: from location to the next run's location.
    struct Run {
        NSUInteger location = 0;
        std::shared_ptr<const NSAttributeDictionary> attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string_view string, const NSAttributeDictionary& attributes = {});
    explicit NSAttributedString(std::u16string string, const NSAttributeDictionary& attributes = {});
    // The whole string under attributes that are shared, not copied (they
    // are never changed in place): as the constructor above, for texts that
    // keep one look.
    static std::shared_ptr<NSAttributedString> withSharedAttributes(
        std::string_view string, std::shared_ptr<const NSAttributeDictionary> attributes);
    NSAttributedString(const NSAttributedString& other);  // initWithAttributedString
    NSAttributedString& operator=(const NSAttributedString&) = delete;

    std::shared_ptr<NSAttributedString> copy() const;
    std::shared_ptr<NSMutableAttributedString> mutableCopy() const;

    std::string string() const;
    const std::u16string& utf16String() const { return text_; }
    NSUInteger length() const { return text_.size(); }

    // Attributes of the character at index; effectiveRange receives the whole
    // stretch with the same attributes.
    NSAttributeDictionary attributesAtIndex(NSUInteger index, NSRange* effectiveRange = nullptr) const;
    // One attribute (null when absent); effectiveRange receives the whole
    // stretch where it has that value.
    NSAttributeValue attribute(std::string_view name, NSUInteger index, NSRange* effectiveRange = nullptr) const;

    using AttributeBlock = std::function<void(const NSAttributeValue& value, NSRange range, bool& stop)>;
    using AttributesBlock = std::function<void(const NSAttributeDictionary& attributes, NSRange range, bool& stop)>;
    // Calls block once per stretch of range where the attribute keeps one value
    // (null stretches included).
    void enumerateAttribute(std::string_view name, NSRange range, NSAttributedStringEnumerationOptions options,
                            const AttributeBlock& block) const;
    void enumerateAttributesInRange(NSRange range, NSAttributedStringEnumerationOptions options,
                                    const AttributesBlock& block) const;

    std::shared_ptr<NSAttributedString> attributedSubstringFromRange(NSRange range) const;

    bool isEqualToAttributedString(const NSAttributedString& other) const;
    friend bool operator==(const NSAttributedString& a, const NSAttributedString& b) {
        return a.isEqualToAttributedString(b);
    }

    // See NSStringDrawing.h; sizes are not rounded.
    CGRect boundingRectWithSize(CGSize size, NSStringDrawingOptions options) const;

    // The attribute runs in order, covering the whole text (none for empty text).
    const std::vector<Run>& attributeRuns() const { return runs_; }

protected:
    // Throws std::out_of_range when range does not lie within the text.
    void checkRange(NSRange range, const char* operation) const;
    size_t runIndexAt(NSUInteger index) const;
    NSUInteger runEnd(size_t runIndex) const;
    // The runs of range, with locations relative to its start.
    std::vector<Run> runsInRange(NSRange range) const;
    // Merges neighbouring runs with equal attributes and drops empty ones.
    static void coalesce(std::vector<Run>& runs, NSUInteger textLength);

    std::u16string text_;
    std::vector<Run> runs_;
};
