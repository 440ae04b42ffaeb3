#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"
#include "Support/RichText/TextParser.h"

class NSMutableAttributedString;
class NSRegularExpression;
class UIImage;

// Turns the emoji tags of user text ("#", one to three decimal digits, an
// optional U+200B) into inline emoji attachments of the "revav_emoji" pack.
// Each converted tag becomes one U+FFFC character carrying the attachment (a
// view showing the emoji, sized to the surrounding font), its run delegate and
// the tag text as backing text, so copying gives the tag back. Tags whose
// number names no emoji stay text.
//
// The text is outside input: matching is one pass over the text and stops as
// soon as the count limit is passed; a text with more tags than the limit is
// left whole. Main thread only (attachments are views). A parser keeps no text
// between calls and may serve many texts.
class ZUNRevavEmojiTextParser : public NSObject, public TextParser {
public:
    ZUNRevavEmojiTextParser();

    // When false, parsing leaves every text untouched. Default true.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The text is being typed: a tag without its U+200B stays text while the
    // selection touches it. Default false.
    bool inputting() const { return inputting_; }
    void setInputting(bool inputting) { inputting_ = inputting; }
    // The text is only measured, never shown: converted tags carry their
    // attachment with its bounds, run delegate and backing text as usual but
    // no view or image to show, which text layout never reads. Default false.
    bool measuringOnly() const { return measuringOnly_; }
    void setMeasuringOnly(bool measuringOnly) { measuringOnly_ = measuringOnly; }

    // Converts the tags of text in place and writes the corrected selection
    // back (selectedRange may be null). True when the text held at least one
    // tag and no more than the limit, converted or not; false (text and
    // selection untouched) when disabled, empty, without tags or over the limit.
    bool parseText(NSMutableAttributedString* text, NSRange* selectedRange) override;
    // Fills text with characters in one look (attributes shared, as
    // stringWithSharedAttributes shares them; null: none) with their tags
    // converted: the text and answer that filling it so and then parseText
    // give, made in one pass. For texts made again and again in one look.
    bool setCharactersAndParse(NSMutableAttributedString& text, std::u16string_view characters,
                               std::shared_ptr<const NSAttributeDictionary> attributes);

    // More than 200 tags; more than 50 on an iPhone 4 or 4S.
    bool emojiCountExceedLimit(NSInteger count) const;

    // The one-character attachment string for an emoji of the given size;
    // null for no image or a size not above 0.
    std::shared_ptr<NSMutableAttributedString> attachmentStringWithEmojiImage(const std::shared_ptr<UIImage>& image,
                                                                              CGFloat fontSize) const;
    // Its attributes (the attachment and its run delegate); none when it has none.
    std::optional<NSAttributeDictionary> attachmentAttributesWithEmojiImage(const std::shared_ptr<UIImage>& image,
                                                                            CGFloat fontSize) const;

    // The selection after the characters of range were replaced by length new ones.
    NSRange replaceTextInRange(NSRange range, NSUInteger length, NSRange selectedRange) const;

    std::shared_ptr<UIImage> animatedImageForEmojiWithName(std::string_view tag) const;
    CGSize sizeForEmojiWithName(std::string_view tag) const;

    // The tag pattern, compiled once: "#(\d{1,3})\u200b?".
    static std::shared_ptr<NSRegularExpression> sharedParseRegularExpression();

    // The matches of that pattern in UTF-16 text, in order, found in one pass;
    // stops after maximumCount matches.
    static std::vector<NSRange> tagRangesInText(std::u16string_view text, std::size_t maximumCount);

    // Tags beyond this many are never converted.
    static constexpr NSInteger kMaximumEmojiCount = 200;
    static constexpr NSInteger kMaximumEmojiCountOnIPhone4 = 50;

private:
    enum class Conversion {
        none,       // disabled, empty, no tags or over the limit: nothing written
        tagsKept,   // tags within the limit, none converted: nothing written
        converted,  // into holds the converted text
    };
    // The conversion of parseText over chars with their runs, written to
    // into (which chars and runs may belong to) only when a tag is
    // converted; the corrected selection is written back in any case but
    // none.
    Conversion convertTags(std::u16string_view chars, std::span<const NSAttributedString::Run> runs,
                           NSRange* selectedRange, NSMutableAttributedString& into);
    // Adds (over what attributes holds) the attachment and run delegate of an
    // emoji of the size, the attachment showing the image unless withContent
    // is false; false (attributes untouched) for no image or no size.
    // (image may be null when withContent is false.)
    bool addAttachmentAttributes(NSAttributeDictionary& attributes, const std::shared_ptr<UIImage>& image,
                                 CGFloat fontSize, bool withContent) const;
    // The attributes of the U+FFFC that replaces a tag: source's attributes
    // of more than one stretch, the attachment's and the tag as backing text;
    // null when the attachment cannot be made.
    std::shared_ptr<const NSAttributeDictionary> attachmentAttributes(const NSAttributeDictionary& source,
                                                                      const std::shared_ptr<UIImage>& image,
                                                                      CGFloat size, const std::string& tag) const;
    // The attachment attributes of a tag (UTF-16, as in the text) for
    // measuring only, kept per source attributes, tag and screen scale (the
    // pack and the source never change, so those give the size); the
    // attributes the text being parsed took already (usedInText_) are made
    // anew (and held in madeInText_ until the parse ends). Null when the pack
    // lacks the tag; otherwise valid until the next call.
    const std::shared_ptr<const NSAttributeDictionary>* measuredAttachmentAttributes(
        const std::shared_ptr<const NSAttributeDictionary>& source, std::u16string_view tag, CGFloat scale);
    // Writes the stretch at index of the text being built (builtRuns_): a
    // slot kept from an earlier parse is written over, its dictionary only
    // replaced when it is another one.
    void setBuiltRun(std::size_t index, NSUInteger location,
                     const std::shared_ptr<const NSAttributeDictionary>& attributes);
    // The size of the emoji of a tag in text of the source attributes: the
    // emoji's height, at least the font's size + 2 rounded up (12 without a
    // font), rounded.
    static CGFloat emojiSizeInText(const NSAttributeDictionary& source, CGSize emojiSize);
    // The matches of the tag pattern appended to ranges (see tagRangesInText).
    static void appendTagRanges(std::u16string_view text, std::size_t maximumCount, std::vector<NSRange>& ranges);

    struct MeasuredAttachment {
        std::shared_ptr<const NSAttributeDictionary> source;
        std::u16string tag;
        CGFloat scale = 0;
        CGFloat size = 0;                                         // the emoji's in the text
        std::shared_ptr<const NSAttributeDictionary> attributes;  // null: the pack lacks the tag
    };
    std::vector<MeasuredAttachment> measuredAttachments_;  // measuring only; a few, reset when full

    // Scratch of one parse, empty between calls (kept for their capacity):
    // the matches, the measured attachments the text took and those made
    // anew for it, and the text being built. Its stretches (builtRuns_) are
    // those the filled text held before: a measuring parser keeps a few of
    // them between calls, so that a text filled again and again in one look
    // writes the same dictionaries over the same ones, without taking and
    // dropping a reference to each; a shown text's are dropped at once.
    std::vector<NSRange> matches_;
    std::vector<const NSAttributeDictionary*> usedInText_;
    std::vector<std::shared_ptr<const NSAttributeDictionary>> madeInText_;
    std::u16string builtCharacters_;
    std::vector<NSAttributedString::Run> builtRuns_;

    bool enabled_ = true;
    bool inputting_ = false;
    bool measuringOnly_ = false;
};
