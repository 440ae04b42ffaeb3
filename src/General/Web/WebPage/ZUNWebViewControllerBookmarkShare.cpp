// The bookmark and share buttons a page asks its ZUNWebViewController for.
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kBookmarkShareServerType = "article";

}  // namespace

void ZUNWebViewController::addNavigationRightButtonItem(const std::shared_ptr<UIBarButtonItem>& item) {
    auto navigation = navigationItem();
    if (!navigation || !item) return;
    auto items = navigation->rightBarButtonItems();
    items.push_back(item);
    navigation->setRightBarButtonItems(std::move(items));
}

std::shared_ptr<UIBarButtonItem> ZUNWebViewController::checkBarButtonItemWithViewTag(long tag) const {
    auto navigation = const_cast<ZUNWebViewController*>(this)->navigationItem();
    if (!navigation) return nullptr;
    for (const auto& item : navigation->rightBarButtonItems()) {
        if (item && item->customView() && item->customView()->tag() == tag) return item;
    }
    return nullptr;
}

void ZUNWebViewController::setBookmarked(const Json& data) {
    const Json have = data.is_object() ? data.value("have_bookmarked", Json()) : Json();
    if (JsonNumber::isNumber(have)) isBookmarked_ = JsonNumber::boolValue(have);
    const Json identifier = data.is_object() ? data.value("id", Json()) : Json();
    if (identifier.is_string()) {
        bookmarkId_ = identifier.get<std::string>();
    } else if (identifier.is_number()) {
        bookmarkId_ = JsonNumber::decimalText(identifier);
    } else {
        bookmarkId_.reset();
    }
    auto normal = UIImage::imageNamed(isBookmarked_ ? "btn_faved_normal" : "btn_fav_normal");
    auto highlighted = UIImage::imageNamed(isBookmarked_ ? "btn_faved_pressed" : "btn_fav_pressed");
    auto item = checkBarButtonItemWithViewTag(kBookmarkButtonTag);
    if (!item) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTag(kBookmarkButtonTag);
        button->setFrame(CGRect{{0, 0}, normal ? normal->size() : CGSize{0, 0}});
        std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
        std::weak_ptr<UIButton> weakButton = button;
        button->addTarget(
            self<ZUNWebViewController>(),
            [weak, weakButton](const std::shared_ptr<UIControl>&) {
                auto controller = weak.lock();
                auto tapped = weakButton.lock();
                if (controller && tapped) controller->bookmark(tapped);
            },
            UIControlEventTouchUpInside);
        item = UIBarButtonItem::initWithCustomView(button);
        addNavigationRightButtonItem(item);
    }
    if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView())) {
        button->setImage(normal, UIControlStateNormal);
        button->setImage(highlighted, UIControlStateHighlighted);
    }
}

void ZUNWebViewController::bookmark(const std::shared_ptr<UIButton>& button) {
    if (!bookmarkId_) {
        zun_showNetworkFailure();
        return;
    }
    auto manager = ZUNLoginManager::manager();
    if (manager->hasLogin()) {
        operateBookmark(button);
        return;
    }
    auto self = this->self<ZUNWebViewController>();
    manager->presentLoginPopUpViewControllerFromViewController(
        self,
        [self, button](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) {
            self->operateBookmark(button);
        },
        nullptr);
}

void ZUNWebViewController::operateBookmark(const std::shared_ptr<UIButton>& button) {
    if (!bookmarkId_ || zun_checkAndShowNetworkFailure()) return;
    isBookmarked_ = !isBookmarked_;
    const bool added = isBookmarked_;
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    auto success = [weak, added](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
        if (auto controller = weak.lock()) controller->postBookmarkNotification(added ? 1 : 0);
    };
    auto failure = [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& answer) {
        ZUNProgressHUD::showErrorWithStatus(answer ? answer->message() : std::nullopt);
    };
    auto server = ZUNHTTPInterfaceManager::sharedManager();
    if (added) {
        server->addBookmarkWithType(kBookmarkShareServerType, *bookmarkId_, success, failure);
    } else {
        server->deleteBookmarkWithType(kBookmarkShareServerType, *bookmarkId_, success, failure);
    }
    if (button)
        button->setImage(UIImage::imageNamed(added ? "btn_faved_normal" : "btn_fav_normal"), UIControlStateNormal);
}

void ZUNWebViewController::postBookmarkNotification(long action) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        kBookmarkDidChangeNotification, nullptr,
        Json{{kBookmarkIdentifyKey, bookmarkId_ ? Json(*bookmarkId_) : Json()}, {kBookmarkActionKey, action}});
}

void ZUNWebViewController::setShareData(const Json& data) {
    if (data.is_null()) return;
    auto model = ZUNShareWebPageModel::modelWithDictionary(data);
    if (!model) return;
    ZUNShare::prepareShareSheetForData(*model);
    if (auto callback = model->callbackText()) callbackAfterSharing_ = pageFunction(*callback);
    shareContent_ = model;
    if (checkBarButtonItemWithViewTag(kShareButtonTag)) return;
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    auto item = ZUNUINavigationController::createShareBarButtonItemWithTarget(
        self<ZUNWebViewController>(), bindWeak(weak, &ZUNWebViewController::share));
    if (!item) return;
    if (item->customView()) item->customView()->setTag(kShareButtonTag);
    addNavigationRightButtonItem(item);
}

void ZUNWebViewController::share() {
    if (!shareContent_) {
        zun_showNetworkFailure();
        return;
    }
    if (zun_checkAndShowNetworkFailure()) return;
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    ZUNShare::shareWebPageWithShareData(
        shareContent_, navigationController(),
        [weak](std::int32_t, std::int32_t state, const std::optional<std::string>&) {
            auto controller = weak.lock();
            if (!controller || state != 1) return;
            if (!controller->callbackAfterSharing_ || !controller->webView()) return;
            ZUNCallPageFunction(*controller->webView(), *controller->callbackAfterSharing_, {}, "share callback");
        });
}

void ZUNWebViewController::shareWebPage(const Json& data) {
    if (data.is_null()) return;
    auto model = ZUNShareWebPageModel::modelWithDictionary(data);
    if (!model) return;
    const auto callback = pageFunction(model->callbackText().value_or(""));
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    ZUNShare::shareWebPageWithShareData(
        model, self<ZUNWebViewController>(),
        [weak, callback](std::int32_t, std::int32_t state, const std::optional<std::string>&) {
            auto controller = weak.lock();
            if (!controller || state != 1 || !callback || !controller->webView()) return;
            ZUNCallPageFunction(*controller->webView(), *callback, {}, "share callback");
        });
}
