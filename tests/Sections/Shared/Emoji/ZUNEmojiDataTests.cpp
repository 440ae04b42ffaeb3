#include <gtest/gtest.h>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/Model/ZUNInlineEmojiSheet.h"
#include "Sections/Shared/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"
#include "Sections/Shared/Emoji/Model/ZUNStandaloneFrameEmojiPack.h"
#include "Support/AnimatedImage/SpriteSheetImage.h"

namespace {

const std::string kEmojiDataZWSP = "\xE2\x80\x8B";

std::shared_ptr<ZUNSpriteSheetFrameEmojiPack> inlinePack() {
    return std::dynamic_pointer_cast<ZUNSpriteSheetFrameEmojiPack>(
        ZUNEmojiDataManager::manager()->emojiPackForName("revav_emoji"));
}

std::shared_ptr<ZUNStandaloneFrameEmojiPack> stickerPack() {
    return std::dynamic_pointer_cast<ZUNStandaloneFrameEmojiPack>(
        ZUNEmojiDataManager::manager()->emojiPackForName("revav"));
}

std::vector<CGRect> framesOf(const std::shared_ptr<UIImage>& image) {
    const auto sprite = std::dynamic_pointer_cast<SpriteSheetImage>(image);
    return sprite ? sprite->contentRects() : std::vector<CGRect>{};
}

using ZUNEmojiDataTest = PlatformTest;

TEST_F(ZUNEmojiDataTest, CharacterEmojisAreSixtySevenTwoUnitStrings) {
    const auto& emojis = ZUNEmojiDataManager::manager()->charEmojis();
    ASSERT_EQ(emojis.size(), 67u);
    for (const auto& emoji : emojis) EXPECT_EQ(utf16FromUTF8(emoji).size(), 2u) << emoji;
    EXPECT_EQ(emojis.front(), "\xF0\x9F\x98\x80");      // U+1F600
    EXPECT_EQ(emojis[11], "\xE2\x98\xBA\xEF\xB8\x8F");  // U+263A U+FE0F
    EXPECT_EQ(emojis.back(), "\xF0\x9F\x98\xB8");       // U+1F638
}

TEST_F(ZUNEmojiDataTest, PacksAreFoundByTheirExactName) {
    const auto manager = ZUNEmojiDataManager::manager();
    EXPECT_EQ(manager, ZUNEmojiDataManager::manager());
    ASSERT_EQ(manager->emoticonEmojis().size(), 1u);
    ASSERT_EQ(manager->inlineEmojis().size(), 1u);
    EXPECT_EQ(manager->emojiPackForName("revav"), manager->emoticonEmojis().front());
    EXPECT_EQ(manager->emojiPackForName("revav_emoji"), manager->inlineEmojis().front());
    for (const char* name : {"", "Revav", "REVAV_EMOJI", "revav_emoji "}) {
        EXPECT_EQ(manager->emojiPackForName(name), nullptr) << name;
    }
}

TEST_F(ZUNEmojiDataTest, InlinePackTagsIndexesAndLookups) {
    const auto pack = inlinePack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->count(), 161);
    EXPECT_EQ(pack->tag(0), "#1" + kEmojiDataZWSP);
    EXPECT_EQ(pack->tag(23), "#0" + kEmojiDataZWSP);
    EXPECT_EQ(pack->tag(160), "#98" + kEmojiDataZWSP);
    EXPECT_EQ(pack->tag(-1), std::nullopt);
    EXPECT_EQ(pack->tag(161), std::nullopt);
    EXPECT_NE(pack->iconImage(), nullptr);

    EXPECT_EQ(framesOf(pack->emojiWithTag("#12")), framesOf(pack->emojiWithTag("#12" + kEmojiDataZWSP)));
    EXPECT_FALSE(framesOf(pack->emojiWithTag("#12")).empty());
    for (const char* missing : {"#65", "#73", "#100", "#171", "#012", "12", ""}) {
        EXPECT_EQ(pack->emojiWithTag(missing), nullptr) << missing;
        EXPECT_EQ(pack->emojiSizeWithName(missing), CGSizeZero) << missing;
    }
    EXPECT_EQ(pack->emoticon(-1), nullptr);
    EXPECT_EQ(pack->emoticon(161), nullptr);
    EXPECT_EQ(framesOf(pack->emoticon(160)), framesOf(pack->emojiWithTag("#98")));
    EXPECT_EQ(pack->indexWithName("#1"), 0);
    EXPECT_EQ(pack->indexWithName("#0" + kEmojiDataZWSP), 23);
    EXPECT_EQ(pack->indexWithName("#100"), INT64_MAX);
    EXPECT_EQ(ZUNSpriteSheetFrameEmojiPack::canonicalName("#5"), "#5" + kEmojiDataZWSP);
    EXPECT_EQ(ZUNSpriteSheetFrameEmojiPack::canonicalName("#5" + kEmojiDataZWSP), "#5" + kEmojiDataZWSP);

    // 24 × 23 pixels at the default screen scale of 2.
    EXPECT_EQ(pack->emojiSizeWithName("#0"), CGSizeMake(12, 11.5));
}

TEST_F(ZUNEmojiDataTest, AnimationsAndCoversAreCutFromTheSharedSheet) {
    const auto pack = inlinePack();
    const auto animation = std::dynamic_pointer_cast<SpriteSheetImage>(pack->emojiWithTag("#0"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->animatedImageFrameCount(), 8u);
    EXPECT_EQ(animation->animatedImageLoopCount(), 0u);
    EXPECT_DOUBLE_EQ(animation->animatedImageDurationAtIndex(7), 0.12);
    EXPECT_TRUE(animation->isDecodedForDisplay());
    EXPECT_EQ(&animation->data(), &pack->spriteSheet()->data());  // shared, not copied
    EXPECT_NE(pack->emojiWithTag("#0"), animation);               // a new image per call

    struct CoverCase {
        int number;
        std::size_t frames;
        std::size_t coverFrame;
    };
    for (const auto& c : {CoverCase{137, 2, 1}, CoverCase{1, 6, 3}, CoverCase{101, 5, 2}}) {
        const auto index = pack->indexWithName("#" + std::to_string(c.number));
        const auto frames = pack->contentRects().at("#" + std::to_string(c.number) + kEmojiDataZWSP);
        ASSERT_EQ(frames.size(), c.frames) << c.number;
        const auto cover = std::dynamic_pointer_cast<SpriteSheetImage>(pack->emoticonCover(index));
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->contentRects(), std::vector<CGRect>{frames[c.coverFrame]}) << c.number;
        EXPECT_EQ(cover->animatedImageLoopCount(), 1u);
        EXPECT_DOUBLE_EQ(cover->animatedImageDurationAtIndex(0), 100);
    }
    EXPECT_EQ(pack->emoticonCover(161), nullptr);
}

TEST_F(ZUNEmojiDataTest, SheetLayoutKeepsItsRowsAndAgreesWithTheArtwork) {
    const auto rects = ZUNInlineEmojiFrameRects();
    ASSERT_EQ(rects.size(), 161u);
    std::size_t total = 0;
    CGFloat right = 0, bottom = 0;
    for (const auto& [tag, frames] : rects) {
        total += frames.size();
        EXPECT_GE(frames.size(), 2u);
        EXPECT_LE(frames.size(), 29u);
        for (const auto& r : frames) {
            EXPECT_EQ(r.size, frames.front().size) << tag;
            right = std::max(right, r.origin.x + r.size.width);
            bottom = std::max(bottom, r.origin.y + r.size.height);
        }
    }
    EXPECT_EQ(total, 1508u);
    EXPECT_EQ(right, 1279);
    EXPECT_EQ(bottom, 2073);

    struct Row {
        int number;
        std::size_t frames;
        CGSize size;
        CGPoint first, last;
    };
    const Row rows[] = {
        {0, 8, {24, 23}, {0, 0}, {182, 0}},          {1, 6, {24, 23}, {208, 0}, {338, 0}},
        {101, 5, {55, 39}, {538, 0}, {766, 0}},      {133, 26, {41, 36}, {31, 633}, {1106, 633}},
        {137, 2, {35, 32}, {672, 735}, {709, 735}},  {150, 12, {62, 54}, {392, 952}, {1096, 952}},
        {26, 8, {13, 18}, {492, 1409}, {597, 1409}}, {99, 16, {30, 25}, {548, 2044}, {1028, 2044}},
    };
    for (const auto& row : rows) {
        const auto& frames = rects.at("#" + std::to_string(row.number) + kEmojiDataZWSP);
        ASSERT_EQ(frames.size(), row.frames) << row.number;
        EXPECT_EQ(frames.front().size, row.size) << row.number;
        EXPECT_EQ(frames.front().origin, row.first) << row.number;
        EXPECT_EQ(frames.back().origin, row.last) << row.number;
    }

    // The sheet in the bundle has a picture in every frame and nothing in the
    // 2-pixel gaps between frames, so each rectangle cuts out whole emoji.
    const auto sheet = inlinePack()->spriteSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pixelSize(), CGSizeMake(1280, 2073));
    const auto& pixels = sheet->pixelData();
    ASSERT_EQ(pixels.size(), 1280u * 2073u * 4u);
    const auto pixelAt = [&](CGFloat x, CGFloat y) {
        return &pixels[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
    };
    for (const auto& [tag, frames] : rects) {
        for (const auto& r : frames) {
            bool inked = false;
            for (CGFloat y = r.origin.y; y < r.origin.y + r.size.height; ++y) {
                for (CGFloat x = r.origin.x; x < r.origin.x + r.size.width; ++x) {
                    inked |= pixelAt(x, y)[3] >= 128;
                }
                if (r.origin.x + r.size.width < 1280) {
                    ASSERT_EQ(pixelAt(r.origin.x + r.size.width, y)[3], 0) << tag;
                }
            }
            ASSERT_TRUE(inked) << tag;
        }
    }
}

TEST_F(ZUNEmojiDataTest, StickerPackTitlesFramesAndLookups) {
    const auto pack = stickerPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->count(), 8);
    EXPECT_EQ(pack->tag(3), "哭");
    EXPECT_EQ(pack->tag(8), "拍死");
    EXPECT_EQ(pack->tag(0), std::nullopt);
    EXPECT_EQ(pack->tag(9), std::nullopt);
    EXPECT_EQ(pack->emoticonName(3), "revav_3_ani");
    EXPECT_EQ(pack->emoticonCover(3), UIImage::imageNamed("revav_3_ani0"));
    EXPECT_NE(pack->iconImage(), nullptr);

    const auto sticker = pack->emoticon(3);
    ASSERT_NE(sticker, nullptr);
    ASSERT_EQ(sticker->images().size(), 3u);
    EXPECT_EQ(sticker->images()[1], UIImage::imageNamed("revav_3_ani1"));
    EXPECT_DOUBLE_EQ(sticker->duration(), 0.3);
    EXPECT_EQ(pack->emoticon(9), nullptr);  // no frame images
    EXPECT_EQ(pack->emoticon(0), nullptr);

    for (const char* text : {"3", " 3", "\n3x", "+3", "03"}) {
        const auto image = pack->emojiWithTag(text);
        ASSERT_NE(image, nullptr) << text;
        EXPECT_EQ(image->images().front(), UIImage::imageNamed("revav_3_ani0")) << text;
    }
    for (const char* text : {"", "a3", "-3", "x", "99999999999999999999999"}) {
        EXPECT_EQ(pack->emojiWithTag(text), nullptr) << text;
    }
    EXPECT_DOUBLE_EQ(pack->emoticonDuration(1), 1.5);
    EXPECT_DOUBLE_EQ(pack->emoticonDuration(42), 1.5);
    EXPECT_TRUE(pack->durations().empty());
    EXPECT_DOUBLE_EQ(pack->durationPerFrame(), 0.1);
}

}  // namespace
