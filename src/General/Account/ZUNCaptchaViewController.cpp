#include "General/Account/ZUNCaptchaViewController.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"

void ZUNCaptchaViewController::viewDidLoad() {
    ZUNWebViewController::viewDidLoad();
    setTitle("验证码");
    // An item with no title and no action in place of the back button.
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle("", UIBarButtonItemStylePlain, {}, nullptr));
}
