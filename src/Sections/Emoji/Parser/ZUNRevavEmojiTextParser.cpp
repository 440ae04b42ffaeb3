#include "Sections/Emoji/Parser/ZUNRevavEmojiTextParser.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

#include "General/Controls/UIDevice+ZUNEnhance.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"
#include "Support/AnimatedImage/AnimatedImageView.h"
#include "Support/AnimatedImage/SpriteSheetImage.h"
#include "Support/RichText/TextAttribute.h"

namespace {

constexpr char16_t kEmojiParserZeroWidthSpace = 0x200B;
constexpr char16_t kEmojiParserObjectReplacement = 0xFFFC;

// The data manager and its packs are made once and never change.
const std::shared_ptr<ZUNSpriteSheetFrameEmojiPack>& emojiParserInlinePack() {
    static const auto pack = std::dynamic_pointer_cast<ZUNSpriteSheetFrameEmojiPack>(
        ZUNEmojiDataManager::manager()->emojiPackForName("revav_emoji"));
    return pack;
}

// The decimal digit (Unicode general category Nd, as the pattern's \d)
// starting at index, and how many UTF-16 units it takes; 0 when none.
std::size_t emojiParserDigitLength(std::u16string_view text, std::size_t index) {
    const char16_t unit = text[index];
    if (unit >= u'0' && unit <= u'9') return 1;
    if (unit < 0x80) return 0;
    if (U16_IS_LEAD(unit) && index + 1 < text.size() && U16_IS_TRAIL(text[index + 1])) {
        return u_isdigit(U16_GET_SUPPLEMENTARY(unit, text[index + 1])) ? 2 : 0;
    }
    if (U16_IS_SURROGATE(unit)) return 0;
    return u_isdigit(unit) ? 1 : 0;
}

// The first '#' at or after from, or npos. memchr looks for its byte at
// full speed; a unit's low byte comes first in memory here.
std::size_t emojiParserFindHash(std::u16string_view text, std::size_t from) {
    static_assert(std::endian::native == std::endian::little);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size() * 2;
    for (std::size_t at = from * 2; at < size;) {
        const auto* found = static_cast<const unsigned char*>(std::memchr(bytes + at, '#', size - at));
        if (!found) break;
        const auto offset = static_cast<std::size_t>(found - bytes);
        if (offset % 2 == 0 && bytes[offset + 1] == 0) return offset / 2;
        at = offset + 1;
    }
    return std::u16string_view::npos;
}

bool emojiParserImageIsAnimated(const UIImage& image) {
    if (image.images().size() > 1) return true;
    const auto* animated = dynamic_cast<const AnimatedImage*>(&image);
    return animated && animated->animatedImageFrameCount() > 1;
}

// Ascent, descent and the glyph box's vertical origin for an emoji size.
struct EmojiParserMetrics {
    CGFloat ascent, descent, y;
};

EmojiParserMetrics emojiParserMetricsForSize(CGFloat size) {
    if (size < 16) return {1.25 * size, 0.390625 * size, -0.2525 * size};
    if (size <= 24) return {0.5 * size + 12, 0.15625 * size + 3.75, 0.1225 * size - 6};
    return {size, 0.3125 * size, -0.1275 * size};
}

}  // namespace

ZUNRevavEmojiTextParser::ZUNRevavEmojiTextParser() = default;

std::shared_ptr<NSRegularExpression> ZUNRevavEmojiTextParser::sharedParseRegularExpression() {
    ZUN_ASSERT_MAIN_THREAD();
    static std::once_flag once;
    static std::shared_ptr<NSRegularExpression> expression;
    std::call_once(once, [] { expression = NSRegularExpression::regularExpressionWithPattern("#(\\d{1,3})\\u200b?"); });
    return expression;
}

std::vector<NSRange> ZUNRevavEmojiTextParser::tagRangesInText(std::u16string_view text, std::size_t maximumCount) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<NSRange> ranges;
    std::size_t i = 0;
    while (ranges.size() < maximumCount) {
        i = emojiParserFindHash(text, i);
        if (i == std::u16string_view::npos) break;
        std::size_t end = i + 1;
        int digits = 0;
        while (digits < 3 && end < text.size()) {
            const std::size_t length = emojiParserDigitLength(text, end);
            if (length == 0) break;
            end += length;
            ++digits;
        }
        if (digits == 0) {
            ++i;
            continue;
        }
        if (end < text.size() && text[end] == kEmojiParserZeroWidthSpace) ++end;
        ranges.push_back(NSRange{i, end - i});
        i = end;
    }
    return ranges;
}

bool ZUNRevavEmojiTextParser::emojiCountExceedLimit(NSInteger count) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (count > kMaximumEmojiCount) return true;
    return count > kMaximumEmojiCountOnIPhone4 && isIPhone4Or4S();
}

std::shared_ptr<UIImage> ZUNRevavEmojiTextParser::animatedImageForEmojiWithName(std::string_view tag) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto pack = emojiParserInlinePack();
    return pack ? pack->emojiWithTag(tag) : nullptr;
}

CGSize ZUNRevavEmojiTextParser::sizeForEmojiWithName(std::string_view tag) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto pack = emojiParserInlinePack();
    return pack ? pack->emojiSizeWithName(tag) : CGSizeZero;
}

std::shared_ptr<NSMutableAttributedString> ZUNRevavEmojiTextParser::attachmentStringWithEmojiImage(
    const std::shared_ptr<UIImage>& image, CGFloat fontSize) const {
    auto attributes = attachmentAttributesWithEmojiImage(image, fontSize);
    if (!attributes) return nullptr;
    return std::make_shared<NSMutableAttributedString>(std::u16string(1, kEmojiParserObjectReplacement), *attributes);
}

std::optional<NSAttributeDictionary> ZUNRevavEmojiTextParser::attachmentAttributesWithEmojiImage(
    const std::shared_ptr<UIImage>& image, CGFloat fontSize) const {
    NSAttributeDictionary attributes;
    if (!addAttachmentAttributes(attributes, image, fontSize, true)) return std::nullopt;
    return attributes;
}

bool ZUNRevavEmojiTextParser::addAttachmentAttributes(NSAttributeDictionary& attributes,
                                                      const std::shared_ptr<UIImage>& image, CGFloat fontSize,
                                                      bool withContent) const {
    ZUN_ASSERT_MAIN_THREAD();
    if ((withContent && !image) || !(fontSize > 0)) return false;
    const auto metrics = emojiParserMetricsForSize(fontSize);
    const CGRect box = CGRectMake(0.75, metrics.y, metrics.ascent, metrics.ascent);

    auto delegate = std::make_shared<TextRunDelegate>(metrics.ascent, metrics.descent, metrics.ascent + 1.5);
    auto attachment = std::make_shared<TextAttachment>();
    attachment->contentMode = UIViewContentModeScaleAspectFit;
    attachment->contentInsets = UIEdgeInsets{-metrics.y, 0.75, metrics.descent + metrics.y, 0.75};
    attachment->setBoundsFromRunDelegate(*delegate);

    const auto* spriteSheet = withContent ? dynamic_cast<const SpriteSheetImage*>(image.get()) : nullptr;
    if (!withContent) {
        // Measured only: the box is all layout reads.
    } else if (emojiParserImageIsAnimated(*image)) {
        auto view = std::make_shared<AnimatedImageView>(box);
        view->setContentMode(UIViewContentModeScaleAspectFit);
        view->setImage(image);
        attachment->contentView = view;
    } else if (spriteSheet) {
        auto view = std::make_shared<UIImageView>(box);
        view->setContentMode(UIViewContentModeScaleAspectFit);
        view->setImage(image);
        if (const auto rect = spriteSheet->animatedImageContentsRectAtIndex(0)) view->layer()->setContentsRect(*rect);
        attachment->contentView = view;
    } else {
        attachment->contentImage = image;
    }

    attributes.insert_or_assign(NSAttachmentAttributeName, std::move(attachment));
    attributes.insert_or_assign(TextRunDelegateAttributeName, std::move(delegate));
    return true;
}

NSRange ZUNRevavEmojiTextParser::replaceTextInRange(NSRange range, NSUInteger length, NSRange selectedRange) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSUInteger r = range.location, n = range.length, m = length;
    NSRange s = selectedRange;
    if (m == n) return s;
    if (r >= s.location + s.length) return s;
    if (s.location >= r + n) {
        s.location = s.location + m - n;
        return s;
    }
    if (r == s.location && n == s.length) return NSRange{r, m};
    if ((r == s.location && n < s.length) || (r + n == s.location + s.length && n < s.length)) {
        s.length = s.length + m - n;
        return s;
    }
    return NSRange{r + m, 0};
}

namespace {

// The shared attributes of the stretch holding index (< the text's length).
const std::shared_ptr<const NSAttributeDictionary>& emojiParserAttributesAt(const NSAttributedString& text,
                                                                            NSUInteger index) {
    const auto& runs = text.attributeRuns();
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), index,
                         [](NSUInteger i, const NSAttributedString::Run& run) { return i < run.location; });
    return std::prev(after)->attributes;
}

}  // namespace

std::shared_ptr<const NSAttributedString> ZUNRevavEmojiTextParser::attachmentText(const NSAttributeDictionary& source,
                                                                                  const std::shared_ptr<UIImage>& image,
                                                                                  CGFloat size,
                                                                                  const std::string& tag) const {
    // The character's attributes but those of one stretch only, with the
    // attachment's over them.
    NSAttributeDictionary attributes = source;
    std::erase_if(attributes, [](const auto& entry) { return TextAttributeIsOfOneRunOnly(entry.first); });
    if (!addAttachmentAttributes(attributes, image, size, !measuringOnly_)) return nullptr;
    attributes.insert_or_assign(TextBackedStringAttributeName, std::make_shared<TextBackedString>(tag));
    return NSMutableAttributedString::stringWithSharedAttributes(
        "\uFFFC", std::make_shared<const NSAttributeDictionary>(std::move(attributes)));
}

std::shared_ptr<const NSAttributedString> ZUNRevavEmojiTextParser::measuredAttachmentText(
    const std::shared_ptr<const NSAttributeDictionary>& source, CGFloat size, const std::string& tag,
    std::vector<const NSAttributedString*>& usedInText) {
    const auto fresh = [&] { return attachmentText(*source, nullptr, size, tag); };
    for (const MeasuredAttachment& kept : measuredAttachments_) {
        if (kept.source != source || kept.size != size || kept.tag != tag) continue;
        // Twice in one text the two would be one stretch (equal attributes
        // merge), where the shown text has two: the second one is made anew.
        if (std::find(usedInText.begin(), usedInText.end(), kept.text.get()) != usedInText.end()) return fresh();
        usedInText.push_back(kept.text.get());
        return kept.text;
    }
    auto made = fresh();
    if (!made) return nullptr;
    constexpr std::size_t kKept = 64;
    if (measuredAttachments_.size() >= kKept) measuredAttachments_.clear();
    measuredAttachments_.push_back({source, tag, size, made});
    usedInText.push_back(made.get());
    return made;
}

bool ZUNRevavEmojiTextParser::parseText(NSMutableAttributedString* text, NSRange* selectedRange) {
    if (!enabled_ || !text || text->length() == 0) return false;
    // One match past the limit is enough to know the text is over it.
    const auto matches = tagRangesInText(text->utf16String(), static_cast<std::size_t>(kMaximumEmojiCount) + 1);
    if (matches.empty() || emojiCountExceedLimit(static_cast<NSInteger>(matches.size()))) return false;
    // The copy that the replacements below and the inputting rule read.
    const std::u16string copy = text->utf16String();
    const auto& pack = emojiParserInlinePack();
    std::vector<const NSAttributedString*> measuredInText;

    const NSRange passedSelection = selectedRange ? *selectedRange : NSRange{0, 0};
    NSRange selection = passedSelection;
    NSUInteger removed = 0;
    for (const NSRange& match : matches) {
        const NSUInteger location = match.location, length = match.length;
        const bool closed = copy[location + length - 1] == kEmojiParserZeroWidthSpace;
        if (inputting_ && !closed && selectedRange) {
            const bool clear = passedSelection.location > location + length ||
                               location > passedSelection.location + passedSelection.length;
            if (!clear) continue;
        }
        if (!pack) continue;
        const std::string tag = utf8FromUTF16(std::u16string_view(copy).substr(location, length));
        // A measured text needs only to know that the pack has the emoji and
        // its size; a shown one takes the image (as
        // animatedImageForEmojiWithName and sizeForEmojiWithName give them).
        std::shared_ptr<UIImage> image;
        std::optional<CGSize> emojiSize;
        if (measuringOnly_) {
            emojiSize = pack->sizeOfEmojiWithTag(tag);
        } else if ((image = pack->emojiWithTag(tag))) {
            emojiSize = pack->emojiSizeWithName(tag);
        }
        if (!emojiSize) continue;

        const NSUInteger place = location - removed;
        const auto& source = emojiParserAttributesAt(*text, place);
        CGFloat base = 12;
        if (const auto* font = NSAttributeValueForName(*source, NSFontAttributeName).objectPointer<UIFont>()) {
            base = std::ceil(font->pointSize() + 2);
        }
        const CGFloat size = std::round(std::max(emojiSize->height, base));
        // Measured texts of one style share their attachments' attributes
        // (nothing reads an attachment of a text that is never shown).
        const auto replacement = measuringOnly_ ? measuredAttachmentText(source, size, tag, measuredInText)
                                                : attachmentText(*source, image, size, tag);
        if (!replacement) continue;
        text->replaceCharactersInRange(NSRange{place, length}, *replacement);

        selection = replaceTextInRange(NSRange{place, length}, 1, selection);
        removed += length - 1;
    }
    if (selectedRange) *selectedRange = selection;
    return true;
}
