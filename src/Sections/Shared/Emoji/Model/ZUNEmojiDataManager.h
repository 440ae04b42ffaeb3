#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"

// The emoji sets of the app, built once and never changed: the character
// emojis typed as they are, the sticker packs ("revav") and the inline packs
// whose tags stand in user text ("revav_emoji").
class ZUNEmojiDataManager : public NSObject {
public:
    // The shared manager, built on the first call (thread-safe).
    static std::shared_ptr<ZUNEmojiDataManager> manager();

    ZUNEmojiDataManager();

    const std::vector<std::string>& charEmojis() const { return charEmojis_; }
    const std::vector<std::shared_ptr<ZUNEmojiPack>>& emoticonEmojis() const { return emoticonEmojis_; }
    const std::vector<std::shared_ptr<ZUNEmojiPack>>& inlineEmojis() const { return inlineEmojis_; }

    // The first sticker pack of that exact name, else the first inline pack;
    // none for an empty name or no match.
    std::shared_ptr<ZUNEmojiPack> emojiPackForName(std::string_view name) const;

private:
    std::vector<std::string> charEmojis_;
    std::vector<std::shared_ptr<ZUNEmojiPack>> emoticonEmojis_;
    std::vector<std::shared_ptr<ZUNEmojiPack>> inlineEmojis_;
};
