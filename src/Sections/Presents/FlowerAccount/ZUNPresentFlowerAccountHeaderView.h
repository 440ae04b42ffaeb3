#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UILabel;

// The banner heading both lists of the flower account: the flower picture
// with a large number and the unit "朵", a one-line title under them, over
// the picture "bg_flower" that fills the whole banner. The number block
// stays centred however tall the owner makes the banner. Knows nothing of
// flowers beyond its two values. Main thread only.
class ZUNPresentFlowerAccountHeaderView : public UIView {
public:
    explicit ZUNPresentFlowerAccountHeaderView(CGRect frame = CGRectZero);
    ~ZUNPresentFlowerAccountHeaderView() override;

    // The title label's text (none empties it).
    std::optional<std::string> title() const;
    void setTitle(const std::optional<std::string>& title);
    std::int64_t count() const { return count_; }
    // Shown as "%ld": no grouping, a minus sign when negative.
    void setCount(std::int64_t count);
    const std::shared_ptr<UILabel>& flowerCountLabel() const { return flowerCountLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void createComponents();

    std::int64_t count_ = 0;
    std::shared_ptr<UILabel> flowerCountLabel_;
    std::shared_ptr<UILabel> titleLabel_;
};
