#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"

class UIImageView;
class UILabel;
class ZUNPresentFlowerModel;

// One flower board entry in the discovery feed's flower section: the round
// avatar with the gold, silver or copper crown of the first three places, the
// nickname, and a small flower with the count. The section lays out two per
// row, discoveryFlowerAvatarSize plus twice the global margin high. Pressing
// lays a mask over the avatar circle only. The section hands the entry over
// through updateInfo (a ZUNPresentFlowerModel; anything else empties the
// cell). Main thread only.
class ZUNDiscoveryPresentFlowerCollectionViewCell : public ZUNDiscoveryCell {
public:
    explicit ZUNDiscoveryPresentFlowerCollectionViewCell(CGRect frame);

    // Fills the cell; a place beyond 3 clears the crown (also on reuse).
    void setData(const std::shared_ptr<ZUNPresentFlowerModel>& data);
    const std::shared_ptr<ZUNPresentFlowerModel>& data() const { return data_; }
    void updateInfo(const std::shared_ptr<NSObject>& info) override;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIImageView>& avatarCrownImageView() const { return avatarCrownImageView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UIImageView>& flowerIconImageView() const { return flowerIconImageView_; }
    const std::shared_ptr<UILabel>& flowerCountLabel() const { return flowerCountLabel_; }

private:
    void createComponents();

    std::shared_ptr<ZUNPresentFlowerModel> data_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIImageView> avatarCrownImageView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UIImageView> flowerIconImageView_;
    std::shared_ptr<UILabel> flowerCountLabel_;
};
