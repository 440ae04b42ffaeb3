#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"

#include <mutex>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/Emoji/Model/ZUNInlineEmojiSheet.h"
#include "Sections/Shared/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"
#include "Sections/Shared/Emoji/Model/ZUNStandaloneFrameEmojiPack.h"

namespace {

// The character emojis, two UTF-16 units each.
constexpr char16_t kEmojiDataCharEmojiUnits[] = {
    0xD83D, 0xDE00, 0xD83D, 0xDE2C, 0xD83D, 0xDE01, 0xD83D, 0xDE02, 0xD83D, 0xDE03, 0xD83D, 0xDE04, 0xD83D, 0xDE05,
    0xD83D, 0xDE06, 0xD83D, 0xDE07, 0xD83D, 0xDE09, 0xD83D, 0xDE0A, 0x263A, 0xFE0F, 0xD83D, 0xDE0B, 0xD83D, 0xDE0C,
    0xD83D, 0xDE0D, 0xD83D, 0xDE18, 0xD83D, 0xDE17, 0xD83D, 0xDE19, 0xD83D, 0xDE1A, 0xD83D, 0xDE1C, 0xD83D, 0xDE1D,
    0xD83D, 0xDE1B, 0xD83D, 0xDE0E, 0xD83D, 0xDE0F, 0xD83D, 0xDE36, 0xD83D, 0xDE10, 0xD83D, 0xDE11, 0xD83D, 0xDE12,
    0xD83D, 0xDE33, 0xD83D, 0xDE1E, 0xD83D, 0xDE1F, 0xD83D, 0xDE20, 0xD83D, 0xDE21, 0xD83D, 0xDE14, 0xD83D, 0xDE15,
    0xD83D, 0xDE23, 0xD83D, 0xDE16, 0xD83D, 0xDE2B, 0xD83D, 0xDE29, 0xD83D, 0xDE24, 0xD83D, 0xDE2E, 0xD83D, 0xDE31,
    0xD83D, 0xDE28, 0xD83D, 0xDE30, 0xD83D, 0xDE2F, 0xD83D, 0xDE26, 0xD83D, 0xDE27, 0xD83D, 0xDE22, 0xD83D, 0xDE25,
    0xD83D, 0xDE2A, 0xD83D, 0xDE13, 0xD83D, 0xDE2D, 0xD83D, 0xDE35, 0xD83D, 0xDE32, 0xD83D, 0xDE37, 0xD83D, 0xDE34,
    0xD83D, 0xDCA4, 0xD83D, 0xDCA9, 0xD83D, 0xDE08, 0xD83D, 0xDC7F, 0xD83D, 0xDC79, 0xD83D, 0xDC7A, 0xD83D, 0xDC80,
    0xD83D, 0xDC7B, 0xD83D, 0xDC7D, 0xD83D, 0xDE3A, 0xD83D, 0xDE38,
};
static_assert(std::size(kEmojiDataCharEmojiUnits) == 134);

std::shared_ptr<ZUNEmojiDataManager>& emojiDataSharedManager() {
    static std::shared_ptr<ZUNEmojiDataManager> shared;
    return shared;
}

}  // namespace

std::shared_ptr<ZUNEmojiDataManager> ZUNEmojiDataManager::manager() {
    static std::once_flag once;
    std::call_once(once, [] { emojiDataSharedManager() = std::make_shared<ZUNEmojiDataManager>(); });
    return emojiDataSharedManager();
}

ZUNEmojiDataManager::ZUNEmojiDataManager() {
    for (std::size_t i = 0; i < std::size(kEmojiDataCharEmojiUnits); i += 2) {
        charEmojis_.push_back(utf8FromUTF16(std::u16string_view(kEmojiDataCharEmojiUnits + i, 2)));
    }

    const std::map<std::int64_t, std::string> stickerTitles = {
        {1, "乐极生悲"}, {2, "挖鼻孔"}, {3, "哭"}, {4, "抱抱"}, {5, "阿弥陀佛"}, {6, "恨"}, {7, "挥手绢"}, {8, "拍死"},
    };
    emoticonEmojis_.push_back(
        std::make_shared<ZUNStandaloneFrameEmojiPack>("revav", 8, UIImage::imageNamed("ic_revav"), stickerTitles, 0.1));

    std::vector<std::string> names;
    names.reserve(kZUNInlineEmojiDisplayOrder.size());
    for (const int number : kZUNInlineEmojiDisplayOrder) names.push_back(ZUNInlineEmojiTagForNumber(number));
    inlineEmojis_.push_back(std::make_shared<ZUNSpriteSheetFrameEmojiPack>(
        "revav_emoji", UIImage::imageNamed("revav_emoji_spritesheet"), std::move(names), ZUNInlineEmojiFrameRects(),
        UIImage::imageNamed("ic_baozijing")));
}

std::shared_ptr<ZUNEmojiPack> ZUNEmojiDataManager::emojiPackForName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto* list : {&emoticonEmojis_, &inlineEmojis_}) {
        for (const auto& pack : *list) {
            if (pack->name() == name) return pack;
        }
    }
    return nullptr;
}
