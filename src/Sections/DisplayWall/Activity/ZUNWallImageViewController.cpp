#include "Sections/DisplayWall/Activity/ZUNWallImageViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<std::string> wallImageEntryText(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    if (it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

Json wallImageValue(const Json& photo, const char* key) {
    auto it = photo.find(key);
    return it == photo.end() ? Json() : *it;
}

}  // namespace

void ZUNWallImageViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNWallImageViewController>("ZUNWallImageViewController");
}

std::shared_ptr<ZUNWallImageViewController> ZUNWallImageViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNWallImageViewController>(PassKey<ZUNWallImageViewController>());
    page->wallImageId_ = wallImageEntryText(params, "wall_image_id");
    page->wallId_ = wallImageEntryText(params, "wall_id");
    page->setAutomaticallyAdjustsScrollViewInsets(false);
    return page;
}

ZUNWallImageViewController::ZUNWallImageViewController(PassKey<ZUNWallImageViewController>) {}

Json ZUNWallImageViewController::browserParameters(const Json& photo) {
    auto number = [&photo](const char* key, Json fallback) {
        const Json value = wallImageValue(photo, key);
        return value.is_number() ? value : fallback;
    };
    Json state = {
        {"bookmarkable", false},
        {"shareable", true},
        {"likeable", true},
        {"commentable", true},
        {"like_count", number("like_count", 0)},
        {"liked", number("have_liked", false)},
        {"comment_count", number("comment_count", 0)},
        {"target_type", "wall-image"},
        {"show_type", "desc"},
        {"share_data", wallImageValue(photo, "share_data")},
    };
    return Json{{"album_id", wallImageValue(photo, "_id")},
                {"pos", 0},
                {"images", Json::array({photo})},
                {"state", state},
                {"desc", wallImageValue(photo, "desc")}};
}

void ZUNWallImageViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view());
    std::weak_ptr<ZUNWallImageViewController> weak = self<ZUNWallImageViewController>();
    loadingView_->showAnimated(true, [weak](bool finished) {
        auto page = weak.lock();
        if (page && finished) page->loadData();
    });
}

void ZUNWallImageViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    // Both ids go into the path: without them there is nothing to ask for.
    if (!wallId_ || !wallImageId_) {
        loadingView_->failed();
        return;
    }
    std::weak_ptr<ZUNWallImageViewController> weak = self<ZUNWallImageViewController>();
    ZUNHTTPInterfaceManager::manager()->displayWallImageWithParams(
        Json{{"wall_id", *wallId_}, {"image_id", *wallImageId_}},
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            const Json photo = response ? response->objectForKey("image") : Json();
            if (!photo.is_object() || photo.empty()) {
                page->loadingView_->failed();
                return;
            }
            page->loadingView_->hide();
            const Json user = wallImageValue(photo, "user");
            if (user.is_object()) page->wallImageForUser_ = JSONAdapter::modelOfClass<ZUNUserInfoModel>(user);
            page->setupPhotoBrowseViewControllerWithParams(browserParameters(photo));
            auto me = ZUNUserInfoManager::manager()->userInfo();
            const auto& sender = page->wallImageForUser_;
            if (sender && sender->userId && me && me->userId && *sender->userId == *me->userId) {
                std::weak_ptr<ZUNWallImageViewController> again = page;
                auto item = ZUNUINavigationController::createDeleteBarButtonItemWithTarget(
                    again, bindWeak(again, &ZUNWallImageViewController::detailBarButtonClickAction));
                properNavigationItem(*page)->setRightBarButtonItem(item);
            }
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto page = weak.lock();
            if (!page) return;
            const auto operation = failure ? failure->operation() : nullptr;
            const auto response = operation ? operation->response() : nullptr;
            if (response && response->statusCode() == 404) {
                page->loadingView_->emptyWithTitle(std::string("很抱歉，图片已被删除"), std::nullopt);
            } else {
                page->loadingView_->failed();
            }
        });
}

void ZUNWallImageViewController::setupPhotoBrowseViewControllerWithParams(const Json& params) {
    if (photoBrowserViewController_) return;
    auto browser = ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(params);
    if (!browser) {
        loadingView_->failed();
        return;
    }
    photoBrowserViewController_ = browser;
    addChildViewController(browser);
    browser->didMoveToParentViewController(self<UIViewController>());
    browser->view()->setFrame(view()->bounds());
    view()->addSubview(browser->view());
}

void ZUNWallImageViewController::detailBarButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    deleteSheet_ =
        std::make_shared<UIActionSheet>(std::string("确定删除图片？"), self<ZUNWallImageViewController>(),
                                        std::string("取消"), std::string("删除"), std::vector<std::string>{});
    deleteSheet_->showInView(view());
}

void ZUNWallImageViewController::actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet,
                                                                 long buttonIndex) {
    if (!sheet || buttonIndex != sheet->destructiveButtonIndex() || !wallId_ || !wallImageId_) return;
    std::weak_ptr<ZUNWallImageViewController> weak = self<ZUNWallImageViewController>();
    const std::string deleted = *wallImageId_;
    ZUNHTTPInterfaceManager::manager()->displayWallDeleteImageWithParameters(
        Json{{"wall_id", *wallId_}, {"image_id", deleted}},
        [weak, deleted](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            if (auto page = weak.lock()) {
                auto navigation = page->navigationController();
                if (navigation &&
                    std::dynamic_pointer_cast<ZUNWallImageViewController>(navigation->topViewController())) {
                    navigation->popViewControllerAnimated(true);
                }
            }
            NSNotificationCenter::defaultCenter()->postNotificationName(
                kHandleRecordSuccessNotification, nullptr,
                Json{{"ZUNHandleRecordActionKey", "ZUNHandleRecordActionDelete"},
                     {"ZUNHandleRecordActionIdentify", deleted}});
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNProgressHUD::showErrorWithStatus(std::string("网络异常"));
        });
}
