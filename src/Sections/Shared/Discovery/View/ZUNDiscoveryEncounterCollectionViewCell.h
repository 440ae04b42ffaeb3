#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UILabel;
class ZUNUserAvatarView;
class ZUNUserInfoModel;

// One suggested user of the discovery page's encounter block: the avatar with
// the nickname and the greeting "%@想认识你" (他, 她 or Ta) beside it, the three
// placed as one box vertically centred at the page margin; for a guest the
// invitation "新到一波朋友在等你" beside the avatar, the pair centred in the
// cell. The login state is read when the cell is filled and again at every
// constraints pass, so a cell reused after a login or logout takes the new
// form. The block decides the cells' number and size and what a tap does.
// Main thread only.
class ZUNDiscoveryEncounterCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryEncounterCollectionViewCell(CGRect frame);
    ~ZUNDiscoveryEncounterCollectionViewCell() override;

    const std::shared_ptr<ZUNUserAvatarView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& greetingLabel() const { return greetingLabel_; }
    const std::shared_ptr<UIView>& middleGuideView() const { return middleGuideView_; }

    void setData(const ZUNUserInfoModel& data);
    void updateConstraints() override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void createComponents();

    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> greetingLabel_;
    std::shared_ptr<UIView> middleGuideView_;
};
