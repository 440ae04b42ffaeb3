#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterViews.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

std::string CorvaneCoinrailAccountNameForDisplay(const Json& loginInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto name = CorvaneCoinrail_text(loginInfo, "username");
    if (CorvaneCoinrail_text(loginInfo, "userType") == std::optional<std::string>("mobile"))
        return CorvaneCoinrailUtils::phoneNumberFromYdAccount(name).value_or("");
    return name.value_or("");
}

void CorvaneCoinrailFitAccountLabel(const std::shared_ptr<UILabel>& label, const std::shared_ptr<UIView>& wrapper,
                                    const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!label) return;
    label->setText(text);
    CGRect frame = label->frame();
    frame.size.width = CorvaneCoinrailTextWidth(text, label->font()) + 10;
    if (wrapper) frame.size.width = std::min(frame.size.width, wrapper->frame().size.width - 100);
    label->setFrame(frame);
}

void CorvaneCoinrailLayoutUserCentreTable(const std::shared_ptr<UITableView>& table, CGFloat top, std::size_t count,
                                          const std::shared_ptr<UINavigationController>& navigation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!table) return;
    const CGFloat screen = UIScreen::mainScreen()->bounds().size.height;
    const CGFloat bar = navigation ? navigation->navigationBar()->frame().size.height : 0;
    const double fitting = std::floor((screen - top - bar - 20) / 48);
    const std::size_t rows = fitting <= 0 ? 0 : std::min(count, static_cast<std::size_t>(fitting));
    CGRect frame = table->frame();
    frame.origin.y = top;
    frame.size.height = static_cast<CGFloat>(rows) * 48;
    table->setFrame(frame);
    table->setScrollEnabled(true);
    if (rows < count) table->flashScrollIndicators();
    table->reloadData();
}

std::shared_ptr<UIView> CorvaneCoinrailMakeCoverView(const std::shared_ptr<UIViewController>& screen) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect bounds = screen->view()->bounds();
    const auto navigation = screen->navigationController();
    const CGFloat bar = navigation ? navigation->navigationBar()->frame().size.height : 0;
    const auto app = UIApplication::sharedApplication();
    const CGFloat status = app && !app->isStatusBarHidden() ? app->statusBarFrame().size.height : 0;
    auto cover = std::make_shared<UIView>(CGRectMake(0, 0, bounds.size.width, bounds.size.height + bar + status));
    cover->setBackgroundColor(UIColor::blackColor());
    cover->setAlpha(0);
    return cover;
}

void CorvaneCoinrailSwitchAccount(const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLoginModel::sharedModel()->logout();
    auto root =
        std::dynamic_pointer_cast<UIViewController>(CorvaneCoinrailConfig::sharedInstance()->rootViewController.lock());
    if (!root) root = screen;
    root->dismissViewControllerAnimated(true,
                                        [screen, root] { screen->gotoLoginViewControllerFromViewController(root); });
}
