#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class ZUNDiscoveryActivitySectionModel;
class ZUNDiscoveryGiftSectionModel;
class ZUNViewCountView;

// A row of the discovery feed's gift and activity sections: the item's icon
// at the left, its title, and under the title its view count (hidden at 0)
// or, for games, a detail line in the same place. The section's layout
// decides the size; the cell only lays out its content. Taps are the section
// manager's. Main thread only.
class ZUNDiscoveryItemCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryItemCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryItemCollectionViewCell() override;

    const std::shared_ptr<UIView>& titleContainerView() const { return titleContainerView_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }

    // The labels' texts and the count view's count.
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    std::optional<std::string> subtitle() const;
    void setSubtitle(std::optional<std::string> subtitle);
    std::uint64_t viewCount() const;
    void setViewCount(std::uint64_t count);
    // The icon's address; setting it (the same one too) loads the picture
    // behind the light default placeholder of size class 2.
    const std::optional<std::string>& icon() const { return icon_; }
    void setIcon(std::optional<std::string> icon);

    // Title, view count and icon of an activity or gift item, in that order.
    void setActivityData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data);
    void setGiftData(const std::shared_ptr<ZUNDiscoveryGiftSectionModel>& data);

private:
    void createComponents();

    std::shared_ptr<UIView> titleContainerView_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> subtitleLabel_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::optional<std::string> icon_;
};

// A game of the activity section: the game's rounded icon, name and detail
// line, with the activity mark beside the name and the gift mark beside the
// detail line; a game with only one of them shows it beside the name. Never a
// view count. The layer is rasterised at the screen's scale.
class ZUNDiscoveryGameItemCollectionViewCell : public ZUNDiscoveryItemCollectionViewCell {
public:
    explicit ZUNDiscoveryGameItemCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryGameItemCollectionViewCell() override;

    const std::shared_ptr<UIImageView>& activityIndicatorImageView() const { return activityIndicatorImageView_; }
    const std::shared_ptr<UIImageView>& giftIndicatorImageView() const { return giftIndicatorImageView_; }
    bool hasActivity() const { return hasActivity_; }
    bool hasGift() const { return hasGift_; }
    // Store the flag, show the mark exactly when set, and ask for a
    // constraint update.
    void setHasActivity(bool hasActivity);
    void setHasGift(bool hasGift);

    // Name, detail, icon and marks of the item's game (an item without a game
    // clears them).
    void setData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data);

    // Replaces the marks' placement (see the class comment).
    void updateConstraints() override;

private:
    void createGameComponents();

    std::shared_ptr<UIImageView> activityIndicatorImageView_;
    std::shared_ptr<UIImageView> giftIndicatorImageView_;
    bool hasActivity_ = false;
    bool hasGift_ = false;
};
