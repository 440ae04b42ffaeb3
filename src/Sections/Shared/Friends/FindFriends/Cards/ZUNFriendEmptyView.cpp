#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendEmptyView.h"

#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendEmptyView::ZUNFriendEmptyView(const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorrelationBodyView(model) {
    tipsLabel_ = std::make_shared<UILabel>();
    tipsLabel_->setFont(css()->fontOfH4());
    tipsLabel_->setTextColor(css()->colorOfLessDarkText());
    addSubview(tipsLabel_);
    ConstraintBuilder::make(tipsLabel_, [&](ConstraintMaker& make) { make.center().equalTo(this); });
    updateTips();
}

std::shared_ptr<ZUNFriendEmptyView> ZUNFriendEmptyView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    return std::make_shared<ZUNFriendEmptyView>(model);
}

void ZUNFriendEmptyView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorrelationBodyView::updateInfo(model);
    setModel(model);
    updateTips();
}

void ZUNFriendEmptyView::updateTips() {
    const auto card = model();
    const std::string pronoun =
        card ? card->thirdPersonGenderString() : ZUNFriendCorrelationModel().thirdPersonGenderString();
    tipsLabel_->setText(pronoun + "除了想认识你，什么都没有留下了");
}
