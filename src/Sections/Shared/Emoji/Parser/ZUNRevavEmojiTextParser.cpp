#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <span>

#include "General/Controls/UIDevice+ZUNEnhance.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"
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

// The first '#' at or after from, or npos: memchr finds the byte of '#',
// which a '#' unit holds, and the unit the byte falls in is checked.
std::size_t emojiParserFindHash(std::u16string_view text, std::size_t from) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size() * sizeof(char16_t);
    for (std::size_t at = from * sizeof(char16_t); at < size;) {
        const void* hit = std::memchr(bytes + at, '#', size - at);
        if (!hit) break;
        const std::size_t unit = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes) / 2;
        if (text[unit] == u'#') return unit;
        at = (unit + 1) * sizeof(char16_t);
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
    std::vector<NSRange> ranges;
    appendTagRanges(text, maximumCount, ranges);
    return ranges;
}

void ZUNRevavEmojiTextParser::appendTagRanges(std::u16string_view text, std::size_t maximumCount,
                                              std::vector<NSRange>& ranges) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::size_t before = ranges.size();
    std::size_t i = 0;
    while (ranges.size() - before < maximumCount) {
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
const std::shared_ptr<const NSAttributeDictionary>& emojiParserAttributesAt(
    std::span<const NSAttributedString::Run> runs, NSUInteger index) {
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), index,
                         [](NSUInteger i, const NSAttributedString::Run& run) { return i < run.location; });
    return std::prev(after)->attributes;
}

}  // namespace

std::shared_ptr<const NSAttributeDictionary> ZUNRevavEmojiTextParser::attachmentAttributes(
    const NSAttributeDictionary& source, const std::shared_ptr<UIImage>& image, CGFloat size,
    const std::string& tag) const {
    // The character's attributes but those of one stretch only, with the
    // attachment's over them.
    NSAttributeDictionary attributes = source;
    std::erase_if(attributes, [](const auto& entry) { return TextAttributeIsOfOneRunOnly(entry.first); });
    if (!addAttachmentAttributes(attributes, image, size, !measuringOnly_)) return nullptr;
    attributes.insert_or_assign(TextBackedStringAttributeName, std::make_shared<TextBackedString>(tag));
    return std::make_shared<const NSAttributeDictionary>(std::move(attributes));
}

CGFloat ZUNRevavEmojiTextParser::emojiSizeInText(const NSAttributeDictionary& source, CGSize emojiSize) {
    CGFloat base = 12;
    if (const auto* font = NSAttributeValueForName(source, NSFontAttributeName).objectPointer<UIFont>()) {
        base = std::ceil(font->pointSize() + 2);
    }
    return std::round(std::max(emojiSize.height, base));
}

const std::shared_ptr<const NSAttributeDictionary>* ZUNRevavEmojiTextParser::measuredAttachmentAttributes(
    const std::shared_ptr<const NSAttributeDictionary>& source, std::u16string_view tag, CGFloat scale) {
    for (const MeasuredAttachment& kept : measuredAttachments_) {
        if (kept.source != source || kept.scale != scale || kept.tag != tag) continue;
        if (!kept.attributes) return nullptr;  // the pack lacks the tag
        // Twice in one text the two would be one stretch (equal attributes
        // merge), where the shown text has two: the second one is made anew.
        if (std::find(usedInText_.begin(), usedInText_.end(), kept.attributes.get()) != usedInText_.end()) {
            madeInText_.push_back(attachmentAttributes(*source, nullptr, kept.size, utf8FromUTF16(tag)));
            return &madeInText_.back();
        }
        usedInText_.push_back(kept.attributes.get());
        return &kept.attributes;
    }
    const std::string utf8 = utf8FromUTF16(tag);
    const auto& pack = emojiParserInlinePack();
    const auto emojiSize = pack ? pack->sizeOfEmojiWithTag(utf8) : std::nullopt;
    const CGFloat size = emojiSize ? emojiSizeInText(*source, *emojiSize) : 0;
    auto made = emojiSize ? attachmentAttributes(*source, nullptr, size, utf8) : nullptr;
    constexpr std::size_t kKept = 64;
    if (measuredAttachments_.size() >= kKept) measuredAttachments_.clear();
    measuredAttachments_.push_back({source, std::u16string(tag), scale, size, std::move(made)});
    const auto& attributes = measuredAttachments_.back().attributes;
    if (!attributes) return nullptr;
    usedInText_.push_back(attributes.get());
    return &attributes;
}

inline void ZUNRevavEmojiTextParser::setBuiltRun(std::size_t index, NSUInteger location,
                                                 const std::shared_ptr<const NSAttributeDictionary>& attributes) {
    if (index == builtRuns_.size()) {
        builtRuns_.push_back({location, attributes});
        return;
    }
    NSAttributedString::Run& run = builtRuns_[index];
    run.location = location;
    if (run.attributes != attributes) run.attributes = attributes;
}

bool ZUNRevavEmojiTextParser::parseText(NSMutableAttributedString* text, NSRange* selectedRange) {
    if (!text) return false;
    return convertTags(text->utf16String(), text->attributeRuns(), selectedRange, *text) != Conversion::none;
}

bool ZUNRevavEmojiTextParser::setCharactersAndParse(NSMutableAttributedString& text, std::u16string_view characters,
                                                    std::shared_ptr<const NSAttributeDictionary> attributes) {
    if (!attributes) attributes = std::make_shared<const NSAttributeDictionary>();
    const NSAttributedString::Run run{0, std::move(attributes)};
    const auto conversion = convertTags(characters, std::span(&run, 1), nullptr, text);
    if (conversion != Conversion::converted) text.setCharactersWithSharedAttributeRuns(characters, std::span(&run, 1));
    return conversion != Conversion::none;
}

ZUNRevavEmojiTextParser::Conversion ZUNRevavEmojiTextParser::convertTags(std::u16string_view chars,
                                                                         std::span<const NSAttributedString::Run> runs,
                                                                         NSRange* selectedRange,
                                                                         NSMutableAttributedString& into) {
    if (!enabled_ || chars.empty()) return Conversion::none;
    // Nothing is written until every replacement is known; then into is
    // filled once with the characters and stretches kept and the U+FFFCs.
    matches_.clear();
    // One match past the limit is enough to know the text is over it.
    appendTagRanges(chars, static_cast<std::size_t>(kMaximumEmojiCount) + 1, matches_);
    if (matches_.empty() || emojiCountExceedLimit(static_cast<NSInteger>(matches_.size()))) return Conversion::none;
    const auto& pack = emojiParserInlinePack();
    usedInText_.clear();
    builtCharacters_.clear();
    CGFloat scale = 0;  // the main screen's, read once when measuring

    // Copies the characters from `copied` to end, and their stretches, into
    // the text being built (its first `built` stretches).
    NSUInteger copied = 0;
    std::size_t runIndex = 0;
    std::size_t built = 0;
    const auto copyUpTo = [&](NSUInteger end) {
        if (end <= copied) return;
        while (runIndex + 1 < runs.size() && runs[runIndex + 1].location <= copied) ++runIndex;
        const NSUInteger at = builtCharacters_.size();
        for (std::size_t r = runIndex; r < runs.size() && runs[r].location < end; ++r) {
            setBuiltRun(built++, at + (std::max(runs[r].location, copied) - copied), runs[r].attributes);
        }
        builtCharacters_.append(chars.substr(copied, end - copied));
        copied = end;
    };

    const NSRange passedSelection = selectedRange ? *selectedRange : NSRange{0, 0};
    NSRange selection = passedSelection;
    NSUInteger removed = 0;
    for (const NSRange& match : matches_) {
        const NSUInteger location = match.location, length = match.length;
        const bool closed = chars[location + length - 1] == kEmojiParserZeroWidthSpace;
        if (inputting_ && !closed && selectedRange) {
            const bool clear = passedSelection.location > location + length ||
                               location > passedSelection.location + passedSelection.length;
            if (!clear) continue;
        }
        if (!pack) continue;
        const auto& source = emojiParserAttributesAt(runs, location);
        // A measured text needs only to know that the pack has the emoji and
        // its size; a shown one takes the image (as
        // animatedImageForEmojiWithName and sizeForEmojiWithName give them).
        // Measured texts of one style share their attachments' attributes
        // (nothing reads an attachment of a text that is never shown).
        const std::shared_ptr<const NSAttributeDictionary>* replacement = nullptr;
        std::shared_ptr<const NSAttributeDictionary> shown;
        if (measuringOnly_) {
            if (scale == 0) scale = PlatformDevice::screenScale();
            replacement = measuredAttachmentAttributes(source, chars.substr(location, length), scale);
        } else {
            const std::string tag = utf8FromUTF16(chars.substr(location, length));
            if (const auto image = pack->emojiWithTag(tag)) {
                shown =
                    attachmentAttributes(*source, image, emojiSizeInText(*source, pack->emojiSizeWithName(tag)), tag);
                if (shown) replacement = &shown;
            }
        }
        if (!replacement) continue;
        copyUpTo(location);
        setBuiltRun(built++, builtCharacters_.size(), *replacement);
        builtCharacters_.push_back(kEmojiParserObjectReplacement);
        copied = location + length;

        const NSUInteger place = location - removed;
        selection = replaceTextInRange(NSRange{place, length}, 1, selection);
        removed += length - 1;
    }
    const bool converted = built > 0;
    if (converted) {
        copyUpTo(chars.size());
        builtRuns_.erase(builtRuns_.begin() + static_cast<std::ptrdiff_t>(built), builtRuns_.end());
        into.setCharactersTakingSharedAttributeRuns(builtCharacters_, builtRuns_);
    }
    // The scratch keeps its capacity, not the text; a measuring parser keeps
    // the few stretches the filled text held before, to write over next time.
    constexpr std::size_t kKeptRuns = 8;
    if (!measuringOnly_ || builtRuns_.size() > kKeptRuns) builtRuns_.clear();
    builtCharacters_.clear();
    usedInText_.clear();
    madeInText_.clear();
    if (selectedRange) *selectedRange = selection;
    return converted ? Conversion::converted : Conversion::tagsKept;
}
