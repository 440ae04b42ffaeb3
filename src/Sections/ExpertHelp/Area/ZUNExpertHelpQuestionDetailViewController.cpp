#include "Sections/ExpertHelp/Area/ZUNExpertHelpQuestionDetailViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/ExpertHelp/Answers/ZUNCommentViewController+ExpertHelp.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::optional<std::string> nonEmptyText(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    const auto found = params.find(key);
    if (found == params.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
    return found->get<std::string>();
}

std::string currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

}  // namespace

std::shared_ptr<ZUNExpertHelpQuestionDetailViewController>
ZUNExpertHelpQuestionDetailViewController::initWithEntryParams(const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto helpId = nonEmptyText(params, kHelpIdParameter);
    const auto questionId = nonEmptyText(params, kQuestionIdParameter);
    if (!helpId || !questionId) return nullptr;
    auto screen = std::make_shared<ZUNExpertHelpQuestionDetailViewController>(
        PassKey<ZUNExpertHelpQuestionDetailViewController>());
    screen->entryParams = params;
    screen->setHelpId(*helpId, *questionId);
    return screen;
}

void ZUNExpertHelpQuestionDetailViewController::setHelpId(const std::string& helpId, const std::string& questionId) {
    helpId_ = helpId;
    questionId_ = questionId;
    setupUI();
}

void ZUNExpertHelpQuestionDetailViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    questionView_ = ZUNExpertHelpQuestionView::initWithFrame(CGRectZero);
    questionView_->setStandalone(true);
    seperatorLineLayer_ = std::make_shared<CALayer>();
    seperatorLineLayer_->setBackgroundColor(css->colorOfSeperatorOnLightBackground()->CGColor());
    questionView_->layer()->addSublayer(seperatorLineLayer_);

    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    // The answers: the comment area fills the screen, the question is its
    // table's header once loaded.
    commentViewController_ = std::make_shared<ZUNCommentViewController>();
    commentViewController_->totalCommentCountChangedBlock = [weakSelf] {
        auto detail = weakSelf.lock();
        if (detail && detail->totalCommentCountChangedBlock)
            detail->totalCommentCountChangedBlock(detail->commentViewController_->totalCommentCount());
    };
    addChildViewController(commentViewController_);
    view()->addSubview(commentViewController_->view());
    commentViewController_->didMoveToParentViewController(self<UIViewController>());
    ConstraintBuilder::make(commentViewController_->view(),
                            [&](ConstraintMaker& make) { make.edges().equalTo(view()); });

    // The screen reaches under the navigation bar; the comment area it holds
    // first gets the bar's height as its table's top inset from the
    // navigation controller, so the question and its answers start below it.
    const auto screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat top = css->lengthOfNavigationBarHeight();
    loadingView_ = ZUNLoadingView::initWithFrame(
        CGRectMake(0, top, screen.width, screen.height - top), view(),
        std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNExpertHelpQuestionDetailViewController>()));
    setTitle(std::string(kTitle));

    shareBarButtonItem_ = ZUNUINavigationController::createShareBarButtonItemWithTarget(weakSelf, [weakSelf] {
        auto detail = weakSelf.lock();
        if (detail && detail->shareData_) ZUNShare::shareWebPageWithShareData(detail->shareData_, detail);
    });
    dotBarButtonItem_ = ZUNUINavigationController::createDotBarButtonItemWithTarget(
        weakSelf, bindWeak(weakSelf, &ZUNExpertHelpQuestionDetailViewController::showActionSheet));
    setShareData(nullptr);
    setDotBarButtonItemVisible(true);
    setupUI();
    ZUNShare::initShare();
}

void ZUNExpertHelpQuestionDetailViewController::setShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData) {
    shareData_ = shareData;
    setShareBarButtonItemVisible(shareData_ != nullptr);
}

void ZUNExpertHelpQuestionDetailViewController::setDotBarButtonItemVisible(bool visible) {
    if (!dotBarButtonItem_) return;
    auto items = navigationItem()->rightBarButtonItems();
    const auto found = std::find(items.begin(), items.end(), dotBarButtonItem_);
    if ((found != items.end()) == visible) return;
    if (visible)
        items.insert(items.begin(), dotBarButtonItem_);
    else
        items.erase(found);
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void ZUNExpertHelpQuestionDetailViewController::setShareBarButtonItemVisible(bool visible) {
    if (!shareBarButtonItem_) return;
    auto items = navigationItem()->rightBarButtonItems();
    const auto found = std::find(items.begin(), items.end(), shareBarButtonItem_);
    if ((found != items.end()) == visible) return;
    if (visible)
        items.push_back(shareBarButtonItem_);
    else
        items.erase(found);
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void ZUNExpertHelpQuestionDetailViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    loadingView_->hide();
    setupUI();
}

void ZUNExpertHelpQuestionDetailViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || helpId_.empty() || questionId_.empty()) return;
    commentViewController_->commentTableViewController()->view()->setHidden(true);
    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    manager_ = std::make_shared<ZUNHTTPInterfaceManager>();
    manager_->loadingStart = [weakSelf] {
        if (auto detail = weakSelf.lock()) detail->loadingView_->showAnimated(false, nullptr);
    };
    manager_->loadingEnd = [weakSelf] {
        if (auto detail = weakSelf.lock()) detail->loadingView_->hide();
    };
    manager_->expertHelpQuestionWithHelpId(
        helpId_, questionId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto detail = weakSelf.lock();
            if (!detail) return;
            const Json& object = response ? response->responseObject() : Json();
            if (object.is_object()) {
                const auto share = object.find("share_data");
                if (share != object.end() && share->is_object() && !share->empty()) {
                    if (auto data = ZUNShareWebPageModel::modelWithDictionary(*share)) detail->setShareData(data);
                }
            }
            auto question =
                response ? ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(response->responseObject()) : nullptr;
            // The answers are told apart by the expert's id: without it the
            // question cannot be shown properly.
            if (!question || !question->expert || !question->expert->userId || question->expert->userId->empty()) {
                detail->loadingView_->failed();
                return;
            }
            detail->setQuestion(question);
            const Json tag = object.is_object() ? object.value("expert_tag", Json()) : Json();
            setQuestionId(*detail->commentViewController_, question->identifier.value_or(""), *question->expert->userId,
                          tag.is_string() ? tag.get<std::string>() : std::string());
            // Shown after this pass, once the answers' table has its header.
            dispatch_async(dispatch_get_main_queue(), [weakSelf] {
                if (auto shown = weakSelf.lock())
                    shown->commentViewController_->commentTableViewController()->view()->setHidden(false);
            });
            detail->loadingView_->hide();
        },
        [weakSelf](const auto&) {
            if (auto detail = weakSelf.lock()) detail->loadingView_->failed();
        });
}

void ZUNExpertHelpQuestionDetailViewController::setQuestion(
    const std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>& question) {
    ZUN_ASSERT_MAIN_THREAD();
    question_ = question;
    if (!question || !isViewLoaded()) return;
    questionView_->setData(question);
    questionImagesDisplayController_ = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
        self<UIViewController>(), questionView_->imagesCollectionView());
    questionImagesDisplayController_->setImageUploadersWithURLStrings(question->images);

    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    questionView_->touchAvatarBlock = [weakSelf] {
        auto detail = weakSelf.lock();
        const auto& asked = detail ? detail->question_ : nullptr;
        if (!asked || !asked->user || !asked->user->userId) return;
        gotoUserHomePageWithUid(detail, *asked->user->userId);
    };
    questionView_->touchAuthenticationIconBlock = [weakSelf] {
        auto detail = weakSelf.lock();
        if (detail && detail->question_) gotoPersonAuthenticationWithUserInfo(detail, detail->question_->user);
    };

    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = ZUNExpertHelpQuestionView::estimatedHeightWithData(question, width, true, false);
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    seperatorLineLayer_->setFrame(CGRectMake(0, height - css->lengthOf1px(), width, css->lengthOf1px()));
    CATransaction::commit();
    questionView_->setFrame(CGRectMake(0, 0, width, height));
    questionView_->setNeedsUpdateConstraints();
    questionView_->updateConstraintsIfNeeded();
    commentViewController_->setContentTableViewHeader(questionView_);
}

bool ZUNExpertHelpQuestionDetailViewController::isAsker() const {
    const std::string user = currentUserId();
    return question_ && question_->user && question_->user->userId && !user.empty() && *question_->user->userId == user;
}

void ZUNExpertHelpQuestionDetailViewController::showActionSheet() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    actionSheet_ = std::make_shared<ZUNActionSheet>();
    actionSheet_->setup();
    if (isAsker()) {
        actionSheet_->addButtonWithStyle(
            2, kDeleteTitle, bindWeak(weakSelf, &ZUNExpertHelpQuestionDetailViewController::deleteQuestion));
    } else {
        actionSheet_->addButtonWithStyle(
            2, kReportTitle, bindWeak(weakSelf, &ZUNExpertHelpQuestionDetailViewController::reportQuestion));
    }
    actionSheet_->addButtonWithStyle(1, kCancelTitle, nullptr);
    actionSheet_->showInContainer(self<UIViewController>());
}

void ZUNExpertHelpQuestionDetailViewController::deleteQuestion() {
    ZUN_ASSERT_MAIN_THREAD();
    if (deleting_ || !question_ || !question_->identifier) return;
    deleting_ = true;
    const std::string helpId = question_->helpId.value_or(helpId_);
    const std::string questionId = *question_->identifier;
    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    ZUNHTTPInterfaceManager::manager()->deleteExpertHelpQuestionWithHelpId(
        helpId, questionId,
        [weakSelf, helpId, questionId](const auto&) {
            auto detail = weakSelf.lock();
            if (detail) detail->deleting_ = false;
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNExpertHelpTableViewController::kQuestionDeletedNotification, detail,
                Json{{ZUNExpertHelpTableViewController::kQuestionDeletedHelpIdKey, helpId},
                     {ZUNExpertHelpTableViewController::kQuestionDeletedQuestionIdKey, questionId}});
            if (detail) detail->goBack();
        },
        [weakSelf](const auto&) {
            auto detail = weakSelf.lock();
            if (!detail) return;
            detail->deleting_ = false;
            ZUNProgressHUD::showErrorWithStatus(std::string(kDeleteFailedMessage));
        });
}

void ZUNExpertHelpQuestionDetailViewController::reportQuestion() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNExpertHelpQuestionDetailViewController> weakSelf =
        self<ZUNExpertHelpQuestionDetailViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weakSelf] {
            auto detail = weakSelf.lock();
            if (!detail || !detail->question_ || !detail->question_->identifier) return;
            if (currentUserId().empty() || detail->isAsker()) return;
            auto report = ZUNReportTableViewController::initWithReportReason();
            report->reportId = *detail->question_->identifier;
            report->reportType = kReportType;
            detail->presentViewController(ZUNUINavigationController::initWithRootViewController(report), true, nullptr);
        },
        self<UIViewController>());
}
