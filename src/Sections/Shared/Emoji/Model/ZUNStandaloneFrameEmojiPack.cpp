#include "Sections/Shared/Emoji/Model/ZUNStandaloneFrameEmojiPack.h"

#include <limits>

#include "Platform/UIKit/UIImage.h"

namespace {

// The scanner's integer at the start of text: white space skipped, a sign,
// at least one ASCII digit; saturates at the 64-bit limits.
std::optional<std::int64_t> standalonePackLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) saturated = true;
        if (!saturated) value = value * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return negative ? -value : value;
}

}  // namespace

ZUNStandaloneFrameEmojiPack::ZUNStandaloneFrameEmojiPack(std::string name, std::int64_t count,
                                                         std::shared_ptr<UIImage> iconImage,
                                                         const std::map<std::int64_t, std::string>& tags,
                                                         double durationPerFrame)
    : name_(std::move(name)),
      iconImage_(std::move(iconImage)),
      count_(count),
      tags_(tags),
      durationPerFrame_(durationPerFrame) {}

std::string ZUNStandaloneFrameEmojiPack::emoticonName(std::int64_t index) const {
    return name_ + "_" + std::to_string(index) + "_ani";
}

std::shared_ptr<UIImage> ZUNStandaloneFrameEmojiPack::emoticon(std::int64_t index) const {
    // Only the frames are taken from the load; the duration follows the frame count.
    const auto loaded = UIImage::animatedImageNamed(emoticonName(index), 10);
    if (!loaded) return nullptr;
    const auto& frames = loaded->images();
    return UIImage::animatedImageWithImages(frames, static_cast<double>(frames.size()) * durationPerFrame_);
}

std::shared_ptr<UIImage> ZUNStandaloneFrameEmojiPack::emojiWithTag(std::string_view tag) const {
    const auto index = standalonePackLeadingInteger(tag);
    return index ? emoticon(*index) : nullptr;
}

std::optional<std::string> ZUNStandaloneFrameEmojiPack::tag(std::int64_t index) const {
    const auto found = tags_.find(index);
    if (found == tags_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<UIImage> ZUNStandaloneFrameEmojiPack::emoticonCover(std::int64_t index) const {
    return UIImage::imageNamed(emoticonName(index) + "0");
}

double ZUNStandaloneFrameEmojiPack::emoticonDuration(std::int64_t index) const {
    const auto found = durations_.find(index);
    return found == durations_.end() ? 1.5 : found->second;
}
