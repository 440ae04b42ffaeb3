#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationViewController.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

ZUNFriendCorrelationViewController::ZUNFriendCorrelationViewController() = default;

void ZUNFriendCorrelationViewController::loadView() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = ZUNFriendStyleSheet::currentStyleSheet()->findFriendCardSize();
    auto card = std::make_shared<ZUNFriendCorrelationView>(CGRectMake(0, 0, size.width, size.height));
    std::weak_ptr<ZUNFriendCorrelationViewController> weakSelf = self<ZUNFriendCorrelationViewController>();
    card->showAvatarBlock = bindWeak(weakSelf, &ZUNFriendCorrelationViewController::touchHeaderOrButton);
    setView(card);
}

void ZUNFriendCorrelationViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    view()->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfLighterText());
    selfView()->hideRedheart(!liked_);
}

std::shared_ptr<ZUNFriendCorrelationView> ZUNFriendCorrelationViewController::selfView() {
    return std::dynamic_pointer_cast<ZUNFriendCorrelationView>(view());
}

void ZUNFriendCorrelationViewController::setModel(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = model;
    auto card = selfView();
    std::weak_ptr<ZUNFriendCorrelationViewController> weakSelf = self<ZUNFriendCorrelationViewController>();
    card->showAllInfoBlock = bindWeak(weakSelf, &ZUNFriendCorrelationViewController::touchHeaderOrButton);
    card->updateWithData(model);
}

void ZUNFriendCorrelationViewController::setLiked(bool liked) {
    ZUN_ASSERT_MAIN_THREAD();
    liked_ = liked;
    if (isViewLoaded()) selfView()->hideRedheart(!liked);
}

void ZUNFriendCorrelationViewController::touchHeaderOrButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (interceptingBlock_ && interceptingBlock_()) return;
    if (!model_ || !model_->user || !model_->user->userId) return;
    gotoUserHomePageWithUid(self<ZUNFriendCorrelationViewController>(), *model_->user->userId, true);
}
