#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"

#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/RichText/RichTextLayout.h"

std::string ZUNGameForumFlowerCountText(std::int64_t count) {
    // As printf would: a format without "%ld" is shown as it stands.
    std::string text = ZUNGameForumStyleSheet::currentStyleSheet()->flowerCountMutiplicationFormatString();
    if (const auto at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(count));
    return text;
}

namespace {

// The title's attributes, shared by every title made with the sheet's font
// and colour of the moment: made once per look, when either differs from
// the last (the dictionary keeps both, so neither's address comes back for
// another object while it is kept). Main thread.
const std::shared_ptr<const NSAttributeDictionary>& sharedPostTitleAttributes() {
    struct Look {
        const UIFont* font = nullptr;
        const UIColor* color = nullptr;
        std::shared_ptr<const NSAttributeDictionary> attributes;
    };
    ZUN_ASSERT_MAIN_THREAD();
    static auto* look = new Look;
    const auto& css = ZUNGameForumStyleSheet::currentStyleSheet();
    const auto& font = css->fontOfH3();
    const auto& color = css->colorOfDarkerText();
    if (!look->attributes || look->font != font.get() || look->color != color.get()) {
        look->attributes = std::make_shared<const NSAttributeDictionary>(
            NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}});
        look->font = font.get();
        look->color = color.get();
    }
    return look->attributes;
}

ZUNRevavEmojiTextParser& postTitleParser(bool measuringOnly) {
    ZUN_ASSERT_MAIN_THREAD();
    // One parser for the rows shown and one for the rows only measured; they
    // keep no text between calls.
    static ZUNRevavEmojiTextParser* parsers[2] = {new ZUNRevavEmojiTextParser(), [] {
                                                      auto* parser = new ZUNRevavEmojiTextParser();
                                                      parser->setMeasuringOnly(true);
                                                      return parser;
                                                  }()};
    return *parsers[measuringOnly ? 1 : 0];
}

std::shared_ptr<NSAttributedString> postTitleText(const std::optional<std::string>& title, bool measuringOnly) {
    auto text = NSMutableAttributedString::stringWithSharedAttributes(
        title ? std::string_view(*title) : std::string_view(), sharedPostTitleAttributes());
    postTitleParser(measuringOnly).parseText(text.get(), nullptr);
    return text;
}

}  // namespace

std::shared_ptr<NSAttributedString> ZUNGameForumPostTitleText(const std::optional<std::string>& title) {
    return postTitleText(title, false);
}

std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleLayout(const std::optional<std::string>& title,
                                                                  CGFloat width, std::size_t rows) {
    return RichTextLayout::layoutWithHandedOverText(ZUNGameForumPostTitleText(title), CGSizeMake(width, 1e6), rows);
}

std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleMeasuringLayout(const std::optional<std::string>& title,
                                                                           CGFloat width, std::size_t rows) {
    return RichTextLayout::layoutWithHandedOverText(postTitleText(title, true), CGSizeMake(width, 1e6), rows);
}

CGSize ZUNGameForumPostTitleMeasuredSize(std::string_view title, CGFloat width, std::size_t rows) {
    ZUN_ASSERT_MAIN_THREAD();
    // Never handed out, so filling it again cannot change a text in use.
    static auto* characters = new std::u16string;
    static auto* text = new NSMutableAttributedString;
    characters->clear();
    appendUTF16FromUTF8(*characters, title);
    postTitleParser(true).setCharactersAndParse(*text, *characters, sharedPostTitleAttributes());
    return RichTextLayout::boundingSizeOfText(*text, CGSizeMake(width, 1e6), rows);
}
