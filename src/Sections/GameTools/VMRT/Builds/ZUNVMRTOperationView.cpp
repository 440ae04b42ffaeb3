#include "Sections/GameTools/VMRT/Builds/ZUNVMRTOperationView.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTOperationView> ZUNVMRTOperationView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNVMRTOperationView>(PassKey<ZUNVMRTOperationView>(), frame);
    view->build();
    NSNotificationCenter::defaultCenter()->addObserver(view, &ZUNVMRTOperationView::bookmarkObserverAction,
                                                       ZUNBookmarkDidChangeNotification);
    return view;
}

ZUNVMRTOperationView::ZUNVMRTOperationView(PassKey<ZUNVMRTOperationView>, CGRect frame)
    : ZUNLineupOperationView(frame) {}

ZUNVMRTOperationView::~ZUNVMRTOperationView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNVMRTOperationView::setupView(const std::shared_ptr<ZUNLineupModel>& model) {
    createCommentButtonWithModel(model);
    createLikeButtonWithModel(model);
    createBookmarkButtonWithModel(model);
}

void ZUNVMRTOperationView::createBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    bookmarkButton_ = ZUNBookmarkButton::initWithStyle(0, model && model->bookmarked);
    bookmarkButton_->setAnimationContainerView(self<UIView>());
    bookmarkButton_->setType(ZUNLineupObjectType);
    setupBookmarkButtonWithModel(model);
    const std::weak_ptr<ZUNVMRTOperationView> weak = self<ZUNVMRTOperationView>();
    bookmarkButton_->addTarget(nullptr, bindWeak(weak, &ZUNVMRTOperationView::bookmarkButtonClickAction),
                               UIControlEventTouchUpInside);
    addSubview(bookmarkButton_);
    auto second = secondDividerView();
    ConstraintBuilder::make(bookmarkButton_, [this, second](ConstraintMaker& make) {
        make.top().bottom().trailing().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(second));
    });
}

void ZUNVMRTOperationView::setupBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    if (!bookmarkButton_ || !model) return;
    bookmarkButton_->setIdentifier(model->identifier);
    bookmarkButton_->setBookmarked(model->bookmarked);
}

void ZUNVMRTOperationView::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupOperationView::setModel(model);
    setupBookmarkButtonWithModel(model);
}

void ZUNVMRTOperationView::bookmarkButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = bookmarkButton_;
    if (!button) return;
    auto login = ZUNLoginManager::manager();
    const bool adding = !button->bookmarked();
    FlurryWrapper::logBookmarkInVMRT(adding, login->hasLogin());
    GaugewellWrapper::logBookmarkInVMRT(adding, login->hasLogin());
    // The record follows the server's accepted change (bookmarkObserverAction).
    if (login->hasLogin()) {
        button->doAction();
        return;
    }
    const std::weak_ptr<ZUNBookmarkButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(belongToVC(),
                                                             bindWeak(weakButton, &ZUNBookmarkButton::doAction),
                                                             bindWeak(weakButton, &ZUNBookmarkButton::reset));
}

void ZUNVMRTOperationView::bookmarkObserverAction(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo();
    auto record = model();
    if (!record || !info.is_object()) return;
    const auto identifier = info.find(ZUNBookmarkIdentify);
    if (identifier == info.end() || !identifier->is_string() || identifier->get<std::string>().empty()) return;
    if (identifier->get<std::string>() != record->identifier) return;
    const auto action = info.find(ZUNBookmarkAction);
    const bool bookmarked = action != info.end() && JsonNumber::integerValue(*action) == 1;
    record->bookmarked = bookmarked;
    if (bookmarkButton_) bookmarkButton_->setBookmarked(bookmarked);
}

void ZUNVMRTOperationView::commentButtonClickAction(const std::shared_ptr<UIButton>&, bool shouldScroll) {
    ZUN_ASSERT_MAIN_THREAD();
    auto owner = belongToVC();
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation || !model()) return;
    auto page = ZUNVMRTDetailViewController::initWithScrollToComment(shouldScroll);
    page->view()->setFrame(UIScreen::mainScreen()->bounds());
    page->setModel(model());
    page->setRefreshTableOnVC(owner);
    std::weak_ptr<ZUNVMRTDetailViewController> weakPage = page;
    std::weak_ptr<ZUNVMRTOperationView> weakBar = self<ZUNVMRTOperationView>();
    if (auto comments = page->commentVC()) {
        comments->totalCommentCountChangedBlock = [weakPage, weakBar] {
            auto detail = weakPage.lock();
            auto bar = weakBar.lock();
            if (!detail || !bar || !bar->commentButton() || !detail->commentVC()) return;
            bar->commentButton()->setCommentCount(detail->commentVC()->totalCommentCount());
        };
    }
    navigation->pushViewController(page, true);
}
