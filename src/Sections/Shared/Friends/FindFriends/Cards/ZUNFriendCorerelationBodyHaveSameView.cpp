#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorerelationBodyHaveSameView.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

long haveSameCommonCount(const Json& games) {
    if (!games.is_object()) return 0;
    auto it = games.find("common_game_count");
    if (it == games.end()) return 0;
    if (it->is_number() || it->is_boolean()) return JsonNumber::integerValue(*it);
    return 0;
}

// Fetches the image at the URL; the block runs on the main thread with an
// image only.
void haveSameFetchImage(const std::optional<NSURL>& url, std::function<void(std::shared_ptr<UIImage>)> arrived) {
    if (!url) return;
    ZUNWebImageManager::sharedManager()->downloadImageWithURL(
        url, 0, nullptr,
        [arrived](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool finished,
                  const std::optional<NSURL>&) {
            if (image && finished) arrived(image);
        });
}

}  // namespace

ZUNFriendCorerelationBodyHaveSameView::ZUNFriendCorerelationBodyHaveSameView(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorrelationBodyView(model) {
    setupIntersectionGameView(model);
}

void ZUNFriendCorerelationBodyHaveSameView::setupIntersectionGameView(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    if (intersectionGameView_) return;
    const auto& css = *this->css();
    intersectionGameView_ = std::make_shared<ZUNIntersectionGameView>();
    addSubview(intersectionGameView_);
    ConstraintBuilder::make(intersectionGameView_, [&](ConstraintMaker& make) {
        make.top().equalTo(this).offset(css.intersectionViewToTop());
        make.leading().equalTo(this).offset(css.intersectionRightMargin());
        make.trailing().equalTo(this).offset(-css.intersectionRightMargin());
        make.height().equalTo(css.heightOfIntersectionView());
    });
    setCartTypeInfo(model);
    intersectionGameView_->setTextFontSize(css.intersectionFontSize());
    showIntersectionGameViewWithAnimation(false);
}

void ZUNFriendCorerelationBodyHaveSameView::listenToProfileChanges() {
    std::weak_ptr<ZUNFriendCorerelationBodyHaveSameView> weakSelf = self<ZUNFriendCorerelationBodyHaveSameView>();
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
        self<ZUNFriendCorerelationBodyHaveSameView>(),
        bindWeak(weakSelf, &ZUNFriendCorerelationBodyHaveSameView::updateSelfAvatar));
    updateAvatarWithModel(model());
}

void ZUNFriendCorerelationBodyHaveSameView::setCartTypeInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !model->cardType) return;
    if (*model->cardType == "liked-games")
        intersectionGameView_->setComment("同喜欢" + std::to_string(haveSameCommonCount(model->likedGames)) + "款游戏");
    else if (*model->cardType == "played")
        intersectionGameView_->setComment("同玩" + std::to_string(haveSameCommonCount(model->playedGames)) + "款游戏");
}

void ZUNFriendCorerelationBodyHaveSameView::updateSelfAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = ZUNUserInfoManager::manager()->userInfo();
    std::weak_ptr<ZUNIntersectionGameView> weakView = intersectionGameView_;
    haveSameFetchImage(me ? me->avatarURL() : std::nullopt, [weakView](std::shared_ptr<UIImage> image) {
        if (auto view = weakView.lock()) view->setLeftAvatarImage(std::move(image));
    });
}

void ZUNFriendCorerelationBodyHaveSameView::updateAvatarWithModel(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    updateSelfAvatar();
    std::weak_ptr<ZUNIntersectionGameView> weakView = intersectionGameView_;
    haveSameFetchImage(model && model->user ? model->user->avatarURL() : std::nullopt,
                       [weakView](std::shared_ptr<UIImage> image) {
                           if (auto view = weakView.lock()) view->setRightAvatarImage(std::move(image));
                       });
}

void ZUNFriendCorerelationBodyHaveSameView::showIntersectionGameViewWithAnimation(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    intersectionGameView_->showAnimate(animated);
}

void ZUNFriendCorerelationBodyHaveSameView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorrelationBodyView::updateInfo(model);
    setCartTypeInfo(model);
    updateAvatarWithModel(model);
}
