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

std::shared_ptr<NSAttributedString> ZUNGameForumPostTitleText(const std::optional<std::string>& title) {
    ZUN_ASSERT_MAIN_THREAD();
    // One parser for the rows; it keeps no text between calls.
    static ZUNRevavEmojiTextParser* parser = new ZUNRevavEmojiTextParser();
    const auto& css = ZUNGameForumStyleSheet::currentStyleSheet();
    auto text = std::make_shared<NSMutableAttributedString>(
        title.value_or(""), NSAttributeDictionary{{NSFontAttributeName, css->fontOfH3()},
                                                  {NSForegroundColorAttributeName, css->colorOfDarkerText()}});
    parser->parseText(text.get(), nullptr);
    return text;
}

std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleLayout(const std::optional<std::string>& title,
                                                                  CGFloat width, std::size_t rows) {
    return RichTextLayout::layoutWithHandedOverText(ZUNGameForumPostTitleText(title), CGSizeMake(width, 1e6), rows);
}
