#include "Sections/Emoji/View/ZUNChatStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"

namespace {

std::shared_ptr<ZUNChatStyleSheet::ChatValues> chatStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNChatStyleSheet::ChatValues>();
    auto& v = *values;
    auto s = [](CGFloat n) { return ZUNStyleSheet::scaledLength(n); };
    v.charEmojiSize = s(56);
    const CGFloat spacing = base.lengthOfVerticalSpacing2();
    v.emoticonEmojiSectionInsets = UIEdgeInsetsMake(spacing, s(40), spacing, s(40));
    v.emoticonEmojiPreviewSize = CGSizeMake(s(240), s(256));
    v.emojiMessageHeight = s(160);
    v.emojiPanelHeight = s(398);
    v.emojiBottomBarHeight = s(80);
    v.emojiPageControlCurrentPageIndicatorColor = colorWithHex(0xA0A0A2);
    v.emojiPageControlIndicatorColor = colorWithHex(0xA0A0A2, 0.3);
    v.emojiSendButtonSize = CGSizeMake(s(124), s(56));
    v.emojiGroupSegmentWidth = s(120);
    return values;
}

}  // namespace

ZUNChatStyleSheet::ZUNChatStyleSheet() : chat_(chatStyleSheetMakeValues(*this)) {}

ZUNChatStyleSheet::ZUNChatStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), chat_(chatStyleSheetMakeValues(*this)) {}

std::shared_ptr<ZUNChatStyleSheet> ZUNChatStyleSheet::currentStyleSheet() {
    static const std::shared_ptr<ZUNChatStyleSheet> shared =
        std::shared_ptr<ZUNChatStyleSheet>(new ZUNChatStyleSheet(SharedValues{}));
    return shared;
}
