#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareButton.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::uint64_t lineupCountForButton(std::int64_t count) {
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

}  // namespace

std::shared_ptr<ZUNLineupOperationView> ZUNLineupOperationView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNLineupOperationView>(PassKey<ZUNLineupOperationView>(), frame);
    view->build();
    return view;
}

ZUNLineupOperationView::ZUNLineupOperationView(CGRect frame) : UIView(frame) {}

ZUNLineupOperationView::~ZUNLineupOperationView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNLineupOperationView::build() {
    createViewWithModel(nullptr);
    commonSetup();
}

void ZUNLineupOperationView::commonSetup() {
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNLineupOperationView>(), &ZUNLineupOperationView::likeObserverAction, ZUNLikeNotification);
    ZUNShare::initShare();
}

void ZUNLineupOperationView::createViewWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    setClipsToBounds(false);
    // A plain button under everything, so a tap between the buttons does not
    // reach the row.
    auto background = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(background);
    ConstraintBuilder::make(background, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
    createSeperatorLineViews();
    setupView(model);
}

void ZUNLineupOperationView::setupView(const std::shared_ptr<ZUNLineupModel>&) {}

void ZUNLineupOperationView::commentButtonClickAction(const std::shared_ptr<UIButton>&, bool) {}

void ZUNLineupOperationView::createSeperatorLineViews() {
    const auto& css = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    firstDividerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 1, 22));
    secondDividerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 1, 22));
    const CGFloat width = css->lengthOf1px();
    const CGFloat height = css->operationSeperatorHeight();
    const CGFloat thirds[2] = {1.0 / 3.0, 2.0 / 3.0};
    const std::shared_ptr<UIView>* dividers[2] = {&firstDividerView_, &secondDividerView_};
    for (int i = 0; i < 2; ++i) {
        const auto& divider = *dividers[i];
        divider->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
        addSubview(divider);
        const CGFloat third = thirds[i];
        ConstraintBuilder::make(divider, [this, width, height, third](ConstraintMaker& make) {
            make.width().equalTo(width);
            make.height().equalTo(height);
            make.centerY().equalTo(this);
            make.centerX().equalTo(ViewAttribute::trailing(this)).multipliedBy(third);
        });
    }
}

void ZUNLineupOperationView::createCommentButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    commentButton_ = ZUNCommentButton::initWithStyle(0, model ? lineupCountForButton(model->commentCount) : 0);
    std::weak_ptr<ZUNLineupOperationView> weak = self<ZUNLineupOperationView>();
    commentButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto bar = weak.lock())
                bar->commentButtonClickAction(std::dynamic_pointer_cast<UIButton>(sender), true);
        },
        UIControlEventTouchUpInside);
    addSubview(commentButton_);
    auto divider = firstDividerView_;
    ConstraintBuilder::make(commentButton_, [this, divider](ConstraintMaker& make) {
        make.top().bottom().leading().equalTo(this);
        make.trailing().equalTo(ViewAttribute::leading(divider));
    });
}

void ZUNLineupOperationView::createLikeButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    likeButton_ = ZUNLikeButton::initWithStyle(0, 0, false);
    if (model) setupLikeButtonWithLiked(model->liked, model->likeCount);
    likeButton_->setAnimationContainerView(self<UIView>());
    std::weak_ptr<ZUNLineupOperationView> weak = self<ZUNLineupOperationView>();
    likeButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto bar = weak.lock()) bar->likeButtonClickAction(std::dynamic_pointer_cast<ZUNLikeButton>(sender));
        },
        UIControlEventTouchUpInside);
    likeButton_->setEnabled(!(model_ && model_->canNotBeLiked));
    addSubview(likeButton_);
    auto first = firstDividerView_;
    auto second = secondDividerView_;
    ConstraintBuilder::make(likeButton_, [this, first, second](ConstraintMaker& make) {
        make.top().bottom().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(first));
        make.trailing().equalTo(ViewAttribute::leading(second));
    });
}

void ZUNLineupOperationView::createShareButton() {
    shareButton_ = ZUNShareButton::initWithStyle(0);
    std::weak_ptr<ZUNLineupOperationView> weak = self<ZUNLineupOperationView>();
    shareButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto bar = weak.lock()) bar->shareButtonClickAction(std::dynamic_pointer_cast<ZUNActionButton>(sender));
        },
        UIControlEventTouchUpInside);
    if (auto owner = belongToVC()) shareButton_->setExtendObject(owner);
    addSubview(shareButton_);
    auto second = secondDividerView_;
    ConstraintBuilder::make(shareButton_, [this, second](ConstraintMaker& make) {
        make.top().bottom().trailing().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(second));
    });
}

void ZUNLineupOperationView::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = model;
    if (!model_) return;
    setupLikeButtonWithLiked(model_->liked, model_->likeCount);
    setupCommentButtonWithCommentCount(model_->commentCount);
}

void ZUNLineupOperationView::setBelongToVC(const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    belongToVC_ = controller;
    if (shareButton_) shareButton_->setExtendObject(controller);
}

void ZUNLineupOperationView::setupLikeButtonWithLiked(bool liked, std::int64_t likeCount) {
    if (!likeButton_) return;
    likeButton_->setLiked(liked);
    likeButton_->setCount(lineupCountForButton(likeCount));
    likeButton_->setEnabled(!(model_ && model_->canNotBeLiked));
}

void ZUNLineupOperationView::setupCommentButtonWithCommentCount(std::int64_t commentCount) {
    if (commentButton_) commentButton_->setCommentCount(lineupCountForButton(commentCount));
}

void ZUNLineupOperationView::likeButtonClickAction(const std::shared_ptr<ZUNLikeButton>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    loginManager_ = ZUNLoginManager::manager();
    auto button = sender ? sender : likeButton_;
    if (!button) return;
    button->setType(ZUNLineupObjectType);
    button->setIdentifier(model_ ? model_->identifier : std::string());
    if (loginManager_->hasLogin()) {
        likeButtonDoAction();
        return;
    }
    std::weak_ptr<ZUNLineupOperationView> weak = self<ZUNLineupOperationView>();
    std::weak_ptr<ZUNLikeButton> weakButton = button;
    loginManager_->presentLoginPopUpViewControllerFromViewController(
        belongToVC(), bindWeak(weak, &ZUNLineupOperationView::likeButtonDoAction),
        bindWeak(weakButton, &ZUNLikeButton::reset));
}

void ZUNLineupOperationView::likeButtonDoAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = model_;
    auto button = likeButton_;
    if (!record || !button) return;
    std::weak_ptr<ZUNLineupOperationView> weak = self<ZUNLineupOperationView>();
    const bool buttonWasLiked = button->liked();
    button->doActionWithCompletion([weak, record](bool, bool accepted,
                                                  const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
        auto bar = weak.lock();
        if (accepted) {
            Json info = {{ZUNLikeNotificationLineupIdKey, record->identifier},
                         {ZUNLikeNotificationLikeKey, record->liked},
                         {ZUNLikeNotificationCountKey, record->likeCount},
                         {ZUNLikeNotificationCanNotBeLikedKey, record->canNotBeLiked}};
            std::shared_ptr<NSObject> sender = bar ? std::static_pointer_cast<NSObject>(bar->likeButton()) : nullptr;
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLikeNotification, sender, info);
            return;
        }
        const bool limited = response && response->status() && *response->status() == kZUNLikeDeviceLimitReachedStatus;
        record->liked = !record->liked;
        record->likeCount += record->liked ? 1 : -1;
        record->canNotBeLiked = limited;
        if (!bar) return;
        if (auto owner = std::dynamic_pointer_cast<ZUNLineupViewControllerDelegate>(bar->belongToVC())) {
            owner->reloadCellForModel(record);
        }
    });
    // Offline the button refuses before it changes anything: the record stays.
    if (button->liked() == buttonWasLiked) return;
    record->liked = !record->liked;
    record->likeCount += record->liked ? 1 : -1;
}

void ZUNLineupOperationView::shareButtonClickAction(const std::shared_ptr<ZUNActionButton>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = sender ? sender : shareButton_;
    if (!button) return;
    button->doAction();
    auto controller = std::dynamic_pointer_cast<UIViewController>(button->extendObject());
    if (!controller || !model_ || !model_->shareData) return;
    ZUNShare::shareWebPageWithShareData(model_->shareData, controller);
}

void ZUNLineupOperationView::likeObserverAction(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model_ || !likeButton_) return;
    if (notification.object() == likeButton_) return;
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    auto id = info.find(ZUNLikeNotificationLineupIdKey);
    if (id == info.end() || !id->is_string() || id->get<std::string>() != model_->identifier) return;
    auto flag = [&info](const char* key) {
        auto it = info.find(key);
        return it != info.end() && it->is_boolean() && it->get<bool>();
    };
    auto count = info.find(ZUNLikeNotificationCountKey);
    model_->canNotBeLiked = flag(ZUNLikeNotificationCanNotBeLikedKey);
    if (count != info.end() && count->is_number_integer()) model_->likeCount = count->get<std::int64_t>();
    model_->liked = flag(ZUNLikeNotificationLikeKey);
    likeButton_->setLiked(model_->liked);
    likeButton_->setCount(lineupCountForButton(model_->likeCount));
}
