#include "Sections/Friends/Requests/ZUNFriendRequestTableViewCell.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendRequestTableViewCell::ZUNFriendRequestTableViewCell(UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNFriendRequestTableViewCell::~ZUNFriendRequestTableViewCell() = default;

void ZUNFriendRequestTableViewCell::createComponents() {
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const auto content = contentView();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGSize rightSize = css->friendRequestRightViewSize();
    setBackgroundColor(css->colorOfBackground());
    content->setBackgroundColor(css->colorOfBackground());
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(css->colorOfBackground());
    setBackgroundView(background);

    avatarImageView_ = std::make_shared<ZUNUserAvatarView>();
    content->addSubview(avatarImageView_);
    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setTextColor(css->colorOfDarkerText());
    nicknameLabel_->setFont(css->fontOfH3());
    content->addSubview(nicknameLabel_);
    greetingLabel_ = std::make_shared<UILabel>();
    greetingLabel_->setTextColor(css->colorOfDarkText());
    greetingLabel_->setFont(css->fontOfH4());
    greetingLabel_->setText(std::string("请求添加你为好友"));
    content->addSubview(greetingLabel_);

    rightView_ = std::make_shared<UIView>();
    content->addSubview(rightView_);
    rightButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*rightButton_, *css->colorOfDarkerText());
    rightButton_->setTitle(std::string("接受"), UIControlStateNormal);
    rightButton_->titleLabel()->setFont(css->fontOfH4());
    rightView_->addSubview(rightButton_);
    rightLabel_ = std::make_shared<UILabel>();
    rightLabel_->setText(std::string("已添加"));
    rightLabel_->setTextColor(css->colorOfDarkText());
    rightLabel_->setFont(css->fontOfH4());
    rightLabel_->setTextAlignment(NSTextAlignmentCenter);
    rightLabel_->setHidden(true);
    rightView_->addSubview(rightLabel_);

    ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(margin);
        make.centerY().equalTo(content);
        make.width().height().equalTo(css->friendListAvatarSize());
    });
    ConstraintBuilder::make(rightView_, [&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-margin);
        make.centerY().equalTo(content);
        make.size().equalTo(rightSize);
    });
    ConstraintBuilder::make(rightButton_, [&](ConstraintMaker& make) { make.edges().equalTo(rightView_); });
    ConstraintBuilder::make(rightLabel_, [&](ConstraintMaker& make) { make.edges().equalTo(rightView_); });
    const CGFloat textRightInset = 2 * margin + rightSize.width;
    ConstraintBuilder::make(nicknameLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(avatarImageView_)).offset(css->friendListAvatarRightMargin());
        make.top().equalTo(ViewAttribute::top(avatarImageView_));
        make.right().lessThanOrEqualTo(content).offset(-textRightInset);
    });
    ConstraintBuilder::make(greetingLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(nicknameLabel_));
        make.top().equalTo(ViewAttribute::bottom(nicknameLabel_));
        make.right().lessThanOrEqualTo(content).offset(-textRightInset);
    });
}

void ZUNFriendRequestTableViewCell::recreateLoadingView() {
    if (loadingView_) loadingView_->removeFromSuperview();
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const CGSize size = css->friendRequestRightViewSize();
    loadingView_ = std::make_shared<ZUNSpinningAnimationView>(CGRectMake(0, 0, size.width, size.height),
                                                              css->colorOfGrayTint(), UIColor::clearColor(), 2);
    rightView_->addSubview(loadingView_);
}

void ZUNFriendRequestTableViewCell::showAccepted(bool accepted) {
    if (loadingView_) loadingView_->setHidden(true);
    rightButton_->setHidden(accepted);
    rightLabel_->setHidden(!accepted);
}

void ZUNFriendRequestTableViewCell::setData(const std::shared_ptr<ZUNFriendRequestModel>& request, bool loading) {
    ZUN_ASSERT_MAIN_THREAD();
    // The button's action holds the cell weakly, so it is attached once the
    // cell is owned (never in the constructor).
    if (!buttonActionAttached_) {
        buttonActionAttached_ = true;
        std::weak_ptr<ZUNFriendRequestTableViewCell> weak = self<ZUNFriendRequestTableViewCell>();
        rightButton_->addTarget(nullptr, bindWeak(weak, &ZUNFriendRequestTableViewCell::buttonTouched),
                                UIControlEventTouchUpInside);
    }
    const auto user = request ? request->user : nullptr;
    if (user) avatarImageView_->setupUIForUserInfoModel(*user);
    nicknameLabel_->setText(user ? user->nickname : std::nullopt);
    if (loading) {
        rightButton_->setHidden(true);
        rightLabel_->setHidden(true);
        recreateLoadingView();
        loadingView_->spin();
        return;
    }
    showAccepted(request && request->accepted());
}

void ZUNFriendRequestTableViewCell::buttonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (willTouchButtonBlock) willTouchButtonBlock();
    recreateLoadingView();
    rightButton_->setHidden(true);
    rightLabel_->setHidden(true);
    std::weak_ptr<ZUNFriendRequestTableViewCell> weak = self<ZUNFriendRequestTableViewCell>();
    loadingView_->startSpinWithCompletionBlock([weak] {
        auto cell = weak.lock();
        if (cell && cell->buttonBlock) cell->buttonBlock();
    });
}

void ZUNFriendRequestTableViewCell::stopLoadingWithSuccess(bool success) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestTableViewCell> weak = self<ZUNFriendRequestTableViewCell>();
    if (!loadingView_) {
        showAccepted(success);
        return;
    }
    auto finish = bindWeak(weak, &ZUNFriendRequestTableViewCell::showAccepted, success);
    if (success) {
        loadingView_->endSpinShowTickThenHideWithCompletionBlock(finish);
    } else {
        loadingView_->endSpinWithCompletionBlock(finish);
    }
}
