#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginCardViewController.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

bool CorvaneCoinrailLoginCardViewController::isLandscape() {
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

CGFloat CorvaneCoinrailLoginCardViewController::dropDownListHeight(size_t rows, CGFloat wrapperHeight) {
    ZUN_ASSERT_MAIN_THREAD();
    return rows <= 2 ? static_cast<CGFloat>(rows) * wrapperHeight : 2.5 * wrapperHeight;
}

CGRect CorvaneCoinrailLoginCardViewController::dropDownListFrame(CGRect wrapperFrame, CGFloat height) {
    ZUN_ASSERT_MAIN_THREAD();
    return CGRectMake(wrapperFrame.origin.x, wrapperFrame.origin.y + wrapperFrame.size.height + 2,
                      wrapperFrame.size.width, height);
}

void CorvaneCoinrailLoginCardViewController::placeCloseButton(const std::shared_ptr<UIButton>& closeButton,
                                                              const std::shared_ptr<UIView>& panel) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!closeButton || !panel) return;
    if (!isLandscape()) {
        closeButton->setHidden(true);
        return;
    }
    const CGRect p = panel->frame();
    CGRect f = closeButton->frame();
    f.origin = CGPointMake(p.origin.x + p.size.width, p.origin.y);
    closeButton->setFrame(f);
    closeButton->setHidden(false);
}

void CorvaneCoinrailLoginCardViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    backgroundControl = std::make_shared<UIControl>(root->bounds());
    backgroundControl->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    std::weak_ptr<CorvaneCoinrailLoginCardViewController> weak = self<CorvaneCoinrailLoginCardViewController>();
    backgroundControl->addTarget(nullptr, bindWeak(weak, &CorvaneCoinrailLoginCardViewController::backgroundTapped),
                                 UIControlEventTouchUpInside, "backgroundTapped");
    root->addSubview(backgroundControl);
    setView(root);
}

void CorvaneCoinrailLoginCardViewController::addCardPanel(CGFloat width, CGFloat height) {
    const auto root = view();
    contentView = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    contentView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                     UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(contentView);
    CorvaneCoinrailTheme::renderBackgroundView(contentView);
    const CGRect bounds = root->bounds();
    contentView->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
}

std::shared_ptr<UITableView> CorvaneCoinrailLoginCardViewController::addDropDownList(
    const std::shared_ptr<UIView>& wrapper, CGFloat height) {
    auto list = std::make_shared<UITableView>(dropDownListFrame(wrapper->frame(), height), UITableViewStylePlain);
    CorvaneCoinrailTheme::renderAccountTableView(list);
    list->setRowHeight(wrapper->frame().size.height);
    const auto me = self<CorvaneCoinrailLoginCardViewController>();
    list->setDataSource(me);
    list->setDelegate(me);
    list->setHidden(true);
    contentView->addSubview(list);
    return list;
}
