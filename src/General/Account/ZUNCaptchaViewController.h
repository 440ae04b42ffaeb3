#pragma once
#include "General/Web/WebPage/ZUNWebViewController.h"

// The captcha page the application server asks for during a login: a web
// page titled "验证码" without a back button. The page ends the captcha
// through its bridge ("verified/shortcut/user-info/"), which posts the
// verified profile with the page as sender. Made with
// ZUNWebViewController::make<ZUNCaptchaViewController>().
class ZUNCaptchaViewController : public ZUNWebViewController {
public:
    void viewDidLoad() override;
};
