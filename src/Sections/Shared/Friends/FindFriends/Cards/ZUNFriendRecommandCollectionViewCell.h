#pragma once
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class ZUNFriendStyleSheet;

// One game of a suggested user who shares nothing with the current user: a
// rounded square icon with the game's name centred below it, never wider than
// the cell. The owner sets the name and loads the icon; a reused cell keeps
// the previous game's until then. Main thread only.
class ZUNFriendRecommandCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNFriendRecommandCollectionViewCell";

    explicit ZUNFriendRecommandCollectionViewCell(CGRect frame);
    void prepareForReuse() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    ZUNFriendStyleSheet* css() const { return css_; }

private:
    void setup();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    ZUNFriendStyleSheet* css_ = nullptr;
};
