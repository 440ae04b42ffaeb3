#include "General/Account/ZUNLoginForgetPasswordViewController.h"

#include <nlohmann/json.hpp>

#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

void forgetPasswordPinToEdges(const std::shared_ptr<UIView>& view, UIView* container) {
    ConstraintBuilder::make(view, [&](ConstraintMaker& make) { make.edges().equalTo(container); });
}

}  // namespace

ZUNLoginForgetPasswordViewController::ZUNLoginForgetPasswordViewController()
    : webView_(std::make_shared<ZUNUIWebView>()) {}

ZUNLoginForgetPasswordViewController::~ZUNLoginForgetPasswordViewController() = default;

std::optional<std::string> ZUNLoginForgetPasswordViewController::retakePasswordURL() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json value = PlatformBundleConfigurationValue("PassmereRetakePasswordURL");
    if (!value.is_string()) return std::nullopt;
    const auto text = value.get<std::string>();
    if (text.empty() || !PlatformIsHTTPSOrLoopbackURL(text) || !NSURL::URLWithString(text)) return std::nullopt;
    return text;
}

void ZUNLoginForgetPasswordViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setTitle("忘记密码");
    const auto root = view();
    webView_->setDelegate(self<ZUNLoginForgetPasswordViewController>());
    root->addSubview(webView_);
    forgetPasswordPinToEdges(webView_, root.get());
    if (const auto address = retakePasswordURL()) {
        webView_->loadRequest(NSURLRequest(*NSURL::URLWithString(*address)));
        return;
    }
    auto notice = std::make_shared<UILabel>();
    notice->setText("该功能暂不可用");
    notice->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(notice);
    forgetPasswordPinToEdges(notice, root.get());
}

ZUNLoginRegisterNewUserViewController::ZUNLoginRegisterNewUserViewController(
    std::shared_ptr<UIViewController> childViewController)
    : childViewController_(std::move(childViewController)) {}

ZUNLoginRegisterNewUserViewController::~ZUNLoginRegisterNewUserViewController() = default;

void ZUNLoginRegisterNewUserViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    if (!childViewController_) return;
    const auto me = self<ZUNLoginRegisterNewUserViewController>();
    addChildViewController(childViewController_);
    childViewController_->didMoveToParentViewController(me);
    const auto root = view();
    root->addSubview(childViewController_->view());
    forgetPasswordPinToEdges(childViewController_->view(), root.get());
}

void ZUNLoginRegisterNewUserViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    view()->endEditing(true);
}
