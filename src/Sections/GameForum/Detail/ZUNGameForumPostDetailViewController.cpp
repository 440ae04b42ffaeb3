#include "Sections/GameForum/Detail/ZUNGameForumPostDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNScriptLiteral.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Comments/ZUNCommentViewController+GameForumPost.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailMoreMenuManager.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

namespace {

using DetailWebPage = ZUNGameForumPostDetailViewController;

bool validBoolean(const Json& data, const char* key, bool* value) {
    const Json found = data.is_object() ? data.value(key, Json()) : Json();
    if (!found.is_number() && !found.is_boolean()) return false;
    *value = found.is_boolean() ? found.get<bool>() : found.get<double>() != 0;
    return true;
}

}  // namespace

std::shared_ptr<DetailWebPage> DetailWebPage::initWithEntryParams(const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json id = params.is_object() ? params.value("thread_id", Json()) : Json();
    if (!zun_isValidStringAsRemoteData(id)) return nullptr;
    auto page = make<DetailWebPage>();
    page->entryParams = params;
    page->setTitle(std::string(kTitle));
    page->postId_ = id.get<std::string>();
    page->setDataForSetup(params);
    page->setUrl(ZUNEntryHandler::templateAddress(kTemplateName));
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [postId = page->postId_] {
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(postId, kObjectType,
                                                                           ZUNObjectViewCountDatabase::Increase{1});
    });
    return page;
}

void DetailWebPage::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<DetailWebPage>(kScreenName);
}

DetailWebPage::ZUNGameForumPostDetailViewController() = default;
DetailWebPage::~ZUNGameForumPostDetailViewController() = default;

void DetailWebPage::viewDidLoad() {
    ZUNWebViewController::viewDidLoad();
    addAction("gameForumPostInfo:", kPassThreadDetailCommand);
    addAction("gameForumPostUpdateLikeCount:", kUpdateLikeCountCommand);
    addAction("loadComment:", kLoadCommentCommand);
    std::weak_ptr<DetailWebPage> weakSelf = self<DetailWebPage>();
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
        self<DetailWebPage>(), bindWeak(weakSelf, &DetailWebPage::updateMoreBarButtonItem));
}

KWBUIWebViewJSBridgeHandler::Operation DetailWebPage::bridgeOperation(const std::string& name) {
    std::weak_ptr<DetailWebPage> weakSelf = self<DetailWebPage>();
    using Method = void (DetailWebPage::*)(const Json&);
    Method method = nullptr;
    if (name == "gameForumPostInfo") method = &DetailWebPage::gameForumPostInfo;
    if (name == "gameForumPostUpdateLikeCount") method = &DetailWebPage::gameForumPostUpdateLikeCount;
    if (name == "loadComment") method = &DetailWebPage::loadComment;
    if (!method) return ZUNWebViewController::bridgeOperation(name);
    return [weakSelf, method](const Json& data) {
        if (auto page = weakSelf.lock()) ((*page).*method)(data);
    };
}

void DetailWebPage::gameForumPostInfo(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    postModel_ = data.is_object() ? ZUNGameForumPostModel::modelFromJSON(data) : nullptr;
    if (postModel_) updateMoreBarButtonItem();
}

void DetailWebPage::gameForumPostUpdateLikeCount(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json count = data.is_object() ? data.value("like_count", Json()) : Json();
    if (!count.is_number()) return;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNGameForumPostModelLikedNotificationName, self<NSObject>(),
        Json{{ZUNGameForumPostModelNotificationPostIdKey, postId_},
             {ZUNGameForumPostModelNotificationLikeCountKey, count}});
}

void DetailWebPage::loadComment(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!displayComment()) return;
    const auto& list = commentViewController();
    bool flag = false;
    if (validBoolean(data, "comment_with_image_enabled", &flag)) list->setCanSendImage(flag);
    if (validBoolean(data, "comment_image_portrait", &flag)) list->setPresentImageWithImageZoomTransition(!flag);
    auto area = std::dynamic_pointer_cast<ZUNCommentViewController>(list->viewController());
    if (!area || !postModel_) return;
    std::weak_ptr<DetailWebPage> weakSelf = self<DetailWebPage>();
    setPostModel(*area, postModel_, bindWeak(weakSelf, &DetailWebPage::acceptedCommentChanged));
}

void DetailWebPage::acceptedCommentChanged(const Json& acceptedData) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json rewardType = acceptedData.is_object() ? acceptedData.value("reward_type", Json()) : Json();
    const bool valid = zun_isValidStringAsRemoteData(rewardType);
    callWebService("refresh_thread_state", Json{{"reward_type", valid ? rewardType : Json()}});
    if (postModel_) postModel_->setRewardTypeString(valid ? rewardType.get<std::string>() : std::string());
    updateMoreBarButtonItem();
}

void DetailWebPage::commentCountChanged(unsigned long total) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNGameForumPostModelCommentedNotificationName, self<NSObject>(),
        Json{{ZUNGameForumPostModelNotificationPostIdKey, postId_},
             {ZUNGameForumPostModelNotificationCommentCountKey, total}});
}

void DetailWebPage::updateMoreBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (moreMenuManager_) return moreMenuManager_->update();
    moreMenuManager_ = ZUNGameForumPostDetailMoreMenuManager::initWithModel(postModel_, self<ZUNUIViewController>());
    std::weak_ptr<DetailWebPage> weakSelf = self<DetailWebPage>();
    moreMenuManager_->setTaggedBlock(bindWeak(weakSelf, &DetailWebPage::postTagged));
}

void DetailWebPage::postTagged(const std::string& tag) {
    if (webView()) webView()->evaluateJavaScript("change_tag(" + ZUNScriptLiteralFromJSON(Json(tag)) + ", 1)");
}
