#include "Sections/Shared/Discovery/View/ZUNDiscoveryEncounterCollectionViewCell.h"

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryEncounterCollectionViewCell::ZUNDiscoveryEncounterCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryEncounterCollectionViewCell::~ZUNDiscoveryEncounterCollectionViewCell() = default;

void ZUNDiscoveryEncounterCollectionViewCell::createComponents() {
    const auto& sheet = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat A = sheet->friendListAvatarSize();
    const CGFloat G = sheet->friendListAvatarRightMargin();
    const auto& content = contentView();

    middleGuideView_ = std::make_shared<UIView>();
    content->addSubview(middleGuideView_);
    ConstraintBuilder::make(middleGuideView_, [&content, M](ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.leading().equalTo(content).offset(M);
    });
    const auto& box = middleGuideView_;

    avatarView_ = std::make_shared<ZUNUserAvatarView>();
    box->addSubview(avatarView_);
    ConstraintBuilder::make(avatarView_, [&box, A](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(box);
        make.size().equalTo(CGSizeMake(A, A));
    });

    nicknameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nicknameLabel_->setTextColor(sheet->colorOfDarkerText());
    nicknameLabel_->setFont(sheet->fontOfH3());
    box->addSubview(nicknameLabel_);
    greetingLabel_ = std::make_shared<UILabel>(CGRectZero);
    greetingLabel_->setTextColor(sheet->colorOfDarkText());
    greetingLabel_->setFont(sheet->fontOfH5());
    greetingLabel_->setText(std::string());
    box->addSubview(greetingLabel_);
    ConstraintBuilder::make(nicknameLabel_, [this, &box, G](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(G);
        make.top().equalTo(avatarView_);
        make.trailing().lessThanOrEqualTo(box);
    });
    ConstraintBuilder::make(greetingLabel_, [this, &box, G](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(G);
        make.top().equalTo(ViewAttribute::bottom(nicknameLabel_));
        make.trailing().lessThanOrEqualTo(box);
    });
}

void ZUNDiscoveryEncounterCollectionViewCell::setData(const ZUNUserInfoModel& data) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarView_->setupUIForUserInfoModel(data);
    if (ZUNLoginManager::manager()->hasLogin()) {
        nicknameLabel_->setText(data.nickname);
        greetingLabel_->setText(data.thirdPersonGenderString() + "想认识你");
    } else {
        nicknameLabel_->setText(std::string("新到一波朋友在等你"));
        greetingLabel_->setText(std::string());
    }
    setNeedsUpdateConstraints();
}

void ZUNDiscoveryEncounterCollectionViewCell::updateConstraints() {
    const auto& sheet = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat G = sheet->friendListAvatarRightMargin();
    const auto& content = contentView();
    const auto& box = middleGuideView_;
    if (ZUNLoginManager::manager()->hasLogin()) {
        ConstraintBuilder::remake(middleGuideView_, [&content, M](ConstraintMaker& make) {
            make.centerY().equalTo(content);
            make.leading().equalTo(content).offset(M);
            make.trailing().equalTo(content).offset(-M);
        });
        ConstraintBuilder::remake(nicknameLabel_, [this, &box, G](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(G);
            make.top().equalTo(avatarView_);
            make.trailing().lessThanOrEqualTo(box);
        });
        ConstraintBuilder::remake(greetingLabel_, [this, &box, G](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(G);
            make.top().equalTo(ViewAttribute::bottom(nicknameLabel_));
            make.trailing().lessThanOrEqualTo(box);
        });
    } else {
        // The box as wide as avatar, gap and invitation, so the pair stands
        // centred in the cell.
        ConstraintBuilder::remake(middleGuideView_,
                                  [&content](ConstraintMaker& make) { make.center().equalTo(content); });
        ConstraintBuilder::remake(nicknameLabel_, [this, &box, G](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(G);
            make.centerY().equalTo(avatarView_);
            make.trailing().equalTo(box);
        });
        ConstraintBuilder::uninstall(greetingLabel_.get());
    }
    UICollectionViewCell::updateConstraints();
}

void ZUNDiscoveryEncounterCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    avatarView_->setHighlighted(highlighted);
}

void ZUNDiscoveryEncounterCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    avatarView_->setHighlighted(selected);
}
