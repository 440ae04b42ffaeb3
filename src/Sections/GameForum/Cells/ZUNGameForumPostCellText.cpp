#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"

#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/RichText/RichTextLayout.h"

std::string ZUNGameForumFlowerCountText(std::int64_t count) {
    // As printf would: a format without "%ld" is shown as it stands.
    std::string text = ZUNGameForumStyleSheet::currentStyleSheet()->flowerCountMutiplicationFormatString();
    if (const auto at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(count));
    return text;
}

namespace {

// The title's attributes, made once for the sheet's font and colour of the
// moment and shared by every title made with them (attributes are immutable
// once in a text; layout reads a shared dictionary's style once). Main thread.
std::shared_ptr<const NSAttributeDictionary> sharedPostTitleAttributes() {
    struct Shared {
        std::shared_ptr<UIFont> font;
        std::shared_ptr<UIColor> color;
        std::shared_ptr<const NSAttributeDictionary> attributes;
    };
    static Shared* shared = new Shared;
    const auto& css = ZUNGameForumStyleSheet::currentStyleSheet();
    if (!shared->attributes || shared->font != css->fontOfH3() || shared->color != css->colorOfDarkerText()) {
        shared->font = css->fontOfH3();
        shared->color = css->colorOfDarkerText();
        shared->attributes = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{
            {NSFontAttributeName, shared->font}, {NSForegroundColorAttributeName, shared->color}});
    }
    return shared->attributes;
}

std::shared_ptr<NSAttributedString> postTitleText(const std::optional<std::string>& title, bool measuringOnly) {
    ZUN_ASSERT_MAIN_THREAD();
    // One parser for the rows shown and one for the rows only measured; they
    // keep no text between calls.
    static ZUNRevavEmojiTextParser* parsers[2] = {new ZUNRevavEmojiTextParser(), [] {
                                                      auto* parser = new ZUNRevavEmojiTextParser();
                                                      parser->setMeasuringOnly(true);
                                                      return parser;
                                                  }()};
    auto text = NSMutableAttributedString::stringWithSharedAttributes(
        title ? std::string_view(*title) : std::string_view(), sharedPostTitleAttributes());
    parsers[measuringOnly ? 1 : 0]->parseText(text.get(), nullptr);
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
