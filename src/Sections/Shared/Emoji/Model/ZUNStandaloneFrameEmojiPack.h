#pragma once
#include <map>

#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"

// A sticker pack: sticker i's frames are the bundle images "<name>_<i>_ani0",
// "<name>_<i>_ani1", …; stickers are numbered from 1.
class ZUNStandaloneFrameEmojiPack : public NSObject, public ZUNEmojiPack {
public:
    ZUNStandaloneFrameEmojiPack(std::string name, std::int64_t count, std::shared_ptr<UIImage> iconImage,
                                const std::map<std::int64_t, std::string>& tags, double durationPerFrame);

    // "<name>_<index>_ani" (revav_3_ani).
    std::string emoticonName(std::int64_t index) const;
    // The sticker's frames over frames × durationPerFrame seconds; none
    // without frame images.
    std::shared_ptr<UIImage> emoticon(std::int64_t index) const override;
    // The decimal integer at the start of the text (leading white space
    // skipped, an optional sign) as a sticker index; none when the text does
    // not begin with one.
    std::shared_ptr<UIImage> emojiWithTag(std::string_view tag) const override;
    // The sticker's title; none for an index without one.
    std::optional<std::string> tag(std::int64_t index) const override;
    // The sticker's first frame image.
    std::shared_ptr<UIImage> emoticonCover(std::int64_t index) const override;
    std::string name() const override { return name_; }
    std::shared_ptr<UIImage> iconImage() const override { return iconImage_; }
    std::int64_t count() const override { return count_; }
    // Seconds the sticker plays: its entry in durations, else 1.5.
    double emoticonDuration(std::int64_t index) const;

    void setName(std::string name) { name_ = std::move(name); }
    void setIconImage(std::shared_ptr<UIImage> image) { iconImage_ = std::move(image); }
    void setCount(std::int64_t count) { count_ = count; }
    const std::map<std::int64_t, std::string>& tags() const { return tags_; }
    const std::map<std::int64_t, double>& durations() const { return durations_; }
    double durationPerFrame() const { return durationPerFrame_; }

private:
    std::string name_;
    std::shared_ptr<UIImage> iconImage_;
    std::int64_t count_ = 0;
    std::map<std::int64_t, std::string> tags_;
    std::map<std::int64_t, double> durations_;
    double durationPerFrame_ = 0;
};
