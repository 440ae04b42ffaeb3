#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

class UIFont;
class UILabel;
class UITextView;

// The over-length badge of the length-warning text views (plain and rich):
// a red capsule in the visible bottom-right corner reading "-N" when the text
// is N characters over the threshold. Characters are composed character
// sequences; a text of only white space and line breaks counts 0. The block
// hears every crossing once: true on going over, false on coming back.
// Main thread only.
class ZUNLengthWarningBadge {
public:
    using WarningStateChangedBlock = std::function<void(bool over)>;
    static constexpr std::int64_t kNoThreshold = std::numeric_limits<std::int64_t>::max();

    // Makes the badge label (the host's font, hidden) and adds it to host.
    explicit ZUNLengthWarningBadge(UITextView& host);

    const std::shared_ptr<UILabel>& label() const { return label_; }
    std::int64_t lengthThreshold() const { return lengthThreshold_; }
    // Answers false (and keeps the old value) for 0 or below.
    bool setLengthThreshold(std::int64_t threshold);
    const WarningStateChangedBlock& warningStateChangedBlock() const { return block_; }
    void setWarningStateChangedBlock(WarningStateChangedBlock block) { block_ = std::move(block); }
    void setFont(std::shared_ptr<UIFont> font);

    // Recounts countedText, tells the block about a crossing, sets "-N" and
    // fades the badge in over 0.25 s (out at once).
    void update(UITextView& host, std::string_view countedText);
    // Keeps the badge 4 points inside the visible bottom-right corner, left
    // of the text container's right inset.
    void updateFrame(UITextView& host);

private:
    std::shared_ptr<UILabel> label_;
    std::int64_t lengthThreshold_ = kNoThreshold;
    WarningStateChangedBlock block_;
};
