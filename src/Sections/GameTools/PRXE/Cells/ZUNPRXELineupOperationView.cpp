#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kPRXELineupDetailScreen = "ZUNPRXELineupDetailViewController";

ZUNPRXELineupOperationView::DetailPageFactory& prxeDetailPageFactory() {
    static ZUNPRXELineupOperationView::DetailPageFactory factory;
    return factory;
}

}  // namespace

std::shared_ptr<ZUNPRXELineupOperationView> ZUNPRXELineupOperationView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPRXELineupOperationView>(PassKey<ZUNPRXELineupOperationView>(), frame);
    view->build();
    NSNotificationCenter::defaultCenter()->addObserver(view, &ZUNPRXELineupOperationView::bookmarkObserverAction,
                                                       ZUNBookmarkDidChangeNotification);
    return view;
}

void ZUNPRXELineupOperationView::setDetailPageFactory(DetailPageFactory factory) {
    ZUN_ASSERT_MAIN_THREAD();
    prxeDetailPageFactory() = std::move(factory);
}

ZUNPRXELineupOperationView::ZUNPRXELineupOperationView(PassKey<ZUNPRXELineupOperationView>, CGRect frame)
    : ZUNLineupOperationView(frame) {}

ZUNPRXELineupOperationView::~ZUNPRXELineupOperationView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNPRXELineupOperationView::setupView(const std::shared_ptr<ZUNLineupModel>& model) {
    createCommentButtonWithModel(model);
    createLikeButtonWithModel(model);
    createBookmarkButtonWithModel(model);
}

void ZUNPRXELineupOperationView::createBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    bookmarkButton_ = ZUNBookmarkButton::initWithStyle(0, model && model->bookmarked);
    bookmarkButton_->setAnimationContainerView(self<UIView>());
    bookmarkButton_->setType(ZUNLineupObjectType);
    setupBookmarkButtonWithModel(model);
    const std::weak_ptr<ZUNPRXELineupOperationView> weak = self<ZUNPRXELineupOperationView>();
    bookmarkButton_->addTarget(nullptr, bindWeak(weak, &ZUNPRXELineupOperationView::bookmarkButtonClickAction),
                               UIControlEventTouchUpInside);
    addSubview(bookmarkButton_);
    auto second = secondDividerView();
    ConstraintBuilder::make(bookmarkButton_, [this, second](ConstraintMaker& make) {
        make.top().bottom().trailing().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(second));
    });
}

void ZUNPRXELineupOperationView::setupBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model) {
    if (!bookmarkButton_) return;
    bookmarkButton_->setIdentifier(model ? model->identifier : std::string());
    bookmarkButton_->setBookmarked(model && model->bookmarked);
}

void ZUNPRXELineupOperationView::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupOperationView::setModel(model);
    setupBookmarkButtonWithModel(model);
}

void ZUNPRXELineupOperationView::bookmarkButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = bookmarkButton_;
    if (!button) return;
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        button->doAction();
        return;
    }
    const std::weak_ptr<ZUNBookmarkButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(belongToVC(),
                                                             bindWeak(weakButton, &ZUNBookmarkButton::doAction),
                                                             bindWeak(weakButton, &ZUNBookmarkButton::reset));
}

void ZUNPRXELineupOperationView::bookmarkObserverAction(const NSNotification& notification) {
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

void ZUNPRXELineupOperationView::commentButtonClickAction(const std::shared_ptr<UIButton>&, bool shouldScroll) {
    ZUN_ASSERT_MAIN_THREAD();
    auto owner = belongToVC();
    auto navigation = owner ? owner->navigationController() : nullptr;
    auto record = model();
    if (!navigation || !record) return;
    std::shared_ptr<UIViewController> page;
    if (const auto& factory = prxeDetailPageFactory()) {
        page = factory(record, shouldScroll, owner, self<ZUNPRXELineupOperationView>());
    } else {
        // The page opens as the entry "lineup_g10_detail" would open it.
        page = ZUNUnavailableScreenViewController::screenOrUnavailable(
            kPRXELineupDetailScreen, Json{{"lineup_id", record->identifier}, {"scrollToComment", shouldScroll}});
    }
    if (page) navigation->pushViewController(page, true);
}
