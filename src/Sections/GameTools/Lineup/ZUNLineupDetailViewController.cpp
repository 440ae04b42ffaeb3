#include "Sections/GameTools/Lineup/ZUNLineupDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNLineupDetailViewController::ZUNLineupDetailViewController() = default;
ZUNLineupDetailViewController::~ZUNLineupDetailViewController() = default;

void ZUNLineupDetailViewController::applyEntryParams(const Json& params) {
    if (!params.is_object()) return;
    auto text = [&params](const char* key) -> std::string {
        auto it = params.find(key);
        return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    lineupId_ = text("lineup_id");
    gameCode_ = text("game_code");
}

void ZUNLineupDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setup();
    if (lineupId_.empty() || model_) return;
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNLineupDetailViewController>()));
    std::weak_ptr<ZUNLineupDetailViewController> weak = self<ZUNLineupDetailViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNLineupDetailViewController::queryData));
}

void ZUNLineupDetailViewController::setup() {
    css_ = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    commentVC_ = std::make_shared<ZUNCommentViewController>();
    addChildViewController(commentVC_);
    view()->addSubview(commentVC_->view());
    commentVC_->didMoveToParentViewController(self<UIViewController>());
    ConstraintBuilder::make(commentVC_->view(), [this](ConstraintMaker& make) { make.edges().equalTo(view()); });
}

void ZUNLineupDetailViewController::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = model;
    if (!model_) return;
    if (!model_->cellFrame) model_->calculateFrameWithWidth(view()->frame().size.width);
    if (commentVC_) commentVC_->setObjId(model_->identifier, ZUNLineupObjectType);
}

void ZUNLineupDetailViewController::refreshSubViewForSubVC(const std::shared_ptr<UIViewController>&) {}

std::shared_ptr<ZUNCycleLikeButton> ZUNLineupDetailViewController::configLikeButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t count = model_ ? model_->likeCount : 0;
    auto button =
        ZUNCycleLikeButton::initWithCount(count > 0 ? static_cast<std::uint64_t>(count) : 0, model_ && model_->liked);
    button->setIdentifier(model_ ? model_->identifier : std::string());
    if (commentVC_) button->setAnimationContainerView(commentVC_->commentTableView());
    button->setType(ZUNLineupObjectType);
    std::weak_ptr<ZUNLineupDetailViewController> weak = self<ZUNLineupDetailViewController>();
    button->setLikeButtonAction(bindWeak(weak, &ZUNLineupDetailViewController::addButtonClickAction));
    button->setSideLength(css_ ? css_->bigLikeButtonWidthHeight() : 60);
    if (button->button()) button->button()->setEnabled(!(model_ && model_->canNotBeLiked));
    return button;
}

void ZUNLineupDetailViewController::addLikeButtonToView(const std::shared_ptr<UIView>& view,
                                                        const std::shared_ptr<UIView>& preview) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    cycleLikeButton_ = configLikeButton();
    view->addSubview(cycleLikeButton_);
    const CGFloat side = css_->bigLikeButtonWidthHeight();
    const CGFloat spacing = css_->lengthOfVerticalSpacing2();
    const CGFloat bottomMargin = css_->likeButtonBottomMargin();
    ConstraintBuilder::make(cycleLikeButton_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(side);
        if (preview) {
            make.top().equalTo(ViewAttribute::bottom(preview)).offset(spacing);
        } else {
            make.bottom().equalTo(ViewAttribute::bottom(view)).offset(-bottomMargin);
        }
        make.centerX().equalTo(view);
    });
}

void ZUNLineupDetailViewController::addButtonClickAction(const std::shared_ptr<ZUNLikeButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        likeButtonAction(button);
        return;
    }
    std::weak_ptr<ZUNLineupDetailViewController> weak = self<ZUNLineupDetailViewController>();
    std::weak_ptr<ZUNLikeButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(),
        [weak, weakButton](const auto&...) {
            auto page = weak.lock();
            auto inner = weakButton.lock();
            if (page && inner) page->likeButtonAction(inner);
        },
        bindWeak(weakButton, &ZUNLikeButton::reset));
}

void ZUNLineupDetailViewController::likeButtonAction(const std::shared_ptr<ZUNLikeButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = model_;
    if (!button || !record) return;
    auto page = self<ZUNLineupDetailViewController>();
    const bool buttonWasLiked = button->liked();
    // The callback keeps the page and the button until it has run.
    button->doActionWithCompletion(
        [page, button, record](bool, bool accepted, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
            if (accepted) {
                Json info = {{ZUNLikeNotificationLineupIdKey, record->identifier},
                             {ZUNLikeNotificationLikeKey, record->liked},
                             {ZUNLikeNotificationCountKey, record->likeCount},
                             {ZUNLikeNotificationCanNotBeLikedKey, record->canNotBeLiked}};
                NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLikeNotification, button, info);
                return;
            }
            const bool limited =
                response && response->status() && *response->status() == kZUNLikeDeviceLimitReachedStatus;
            button->setLiked(!button->liked());
            const std::uint64_t count = button->count();
            button->setCount(button->liked() ? count + 1 : (count > 0 ? count - 1 : 0));
            button->setEnabled(!limited);
            record->liked = !record->liked;
            record->likeCount += record->liked ? 1 : -1;
            record->canNotBeLiked = limited;
            page->refreshSubViewForSubVC(page->refreshTableOnVC());
        });
    // Offline the button refuses before it changes anything: the record and
    // the opener stay as they were.
    if (button->liked() == buttonWasLiked) return;
    if (record->liked) {
        record->likeCount -= 1;
        record->liked = false;
    } else {
        record->likeCount += 1;
        record->liked = true;
    }
    refreshSubViewForSubVC(refreshTableOnVC());
}

void ZUNLineupDetailViewController::queryDataParsedBy(std::function<std::shared_ptr<ZUNLineupModel>(const Json&)> parse,
                                                      std::string deletedTitle) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNLineupDetailViewController> weak = self<ZUNLineupDetailViewController>();
    ZUNHTTPInterfaceManager::manager()->LineupDetailWithParameters(
        Json{{"game_code", gameCode()}, {"lineup_id", lineupId()}},
        [weak, parse = std::move(parse)](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            auto record = response ? parse(response->responseObject()) : nullptr;
            if (!record) {
                if (page->loadingView()) page->loadingView()->failed();
                return;
            }
            if (page->loadingView()) page->loadingView()->hide();
            page->setModel(record);
        },
        [weak, deletedTitle =
                   std::move(deletedTitle)](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto page = weak.lock();
            if (!page || !page->loadingView()) return;
            const auto operation = failure ? failure->operation() : nullptr;
            const auto response = operation ? operation->response() : nullptr;
            if (response && response->statusCode() == 404) {
                page->loadingView()->emptyWithTitle(deletedTitle, std::nullopt);
            } else {
                page->loadingView()->failed();
            }
        });
}
