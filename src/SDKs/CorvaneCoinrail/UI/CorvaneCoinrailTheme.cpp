#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

#include <cfloat>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/UIImage+CorvaneCoinrail.h"

namespace {

bool themeIsIOS7OrLater() {
    return PlatformDevice::compareSystemVersion("7.0") != NSOrderedAscending;
}

bool themeIsLandscape() {
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

void themeSetHairlineHeight(const std::shared_ptr<UIView>& view) {
    CGRect frame = view->frame();
    frame.size.height = CorvaneCoinrailTheme::hairline();
    view->setFrame(frame);
}

}  // namespace

std::shared_ptr<CorvaneCoinrailTheme> CorvaneCoinrailTheme::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailTheme> shared = [] {
        auto theme = std::make_shared<CorvaneCoinrailTheme>();
        theme->splitLineColor = UIColor::colorWithWhite(0.863, 1);
        theme->splitLineHighlightColor = UIColor::colorWithWhite(0.078, 1);
        return theme;
    }();
    return shared;
}

std::shared_ptr<CorvaneCoinrailThemeConfig> CorvaneCoinrailTheme::themeConfig() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto config =
            std::dynamic_pointer_cast<CorvaneCoinrailThemeConfig>(CorvaneCoinrailConfig::sharedInstance()->themeConfig))
        return config;
    static const auto fallback = std::make_shared<CorvaneCoinrailThemeConfig>();
    return fallback;
}

const std::string& CorvaneCoinrailTheme::backgroundImageNameOfBackButtonInNavigationBar() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!backImageName_) backImageName_ = themeConfig()->backIconName();
    return *backImageName_;
}

const std::string& CorvaneCoinrailTheme::backgroundImageNameOfCancelButtonInNavigationBar() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!cancelImageName_) cancelImageName_ = themeConfig()->cancelIconName();
    return *cancelImageName_;
}

std::shared_ptr<UIColor> CorvaneCoinrailTheme::colour(const CorvaneCoinrailThemeConfig::Colour& c) {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithRed(c.red, c.green, c.blue, c.alpha);
}

std::shared_ptr<UIImage> CorvaneCoinrailTheme::image(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    return UIImage::imageNamed(name);
}

CGFloat CorvaneCoinrailTheme::hairline() {
    ZUN_ASSERT_MAIN_THREAD();
    return PlatformDevice::screenScale() >= 2 ? 0.5 : 1;
}

void CorvaneCoinrailTheme::renderNavigationController(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!screen) return;
    const auto navigation = screen->navigationController();
    if (!navigation) return;
    const auto config = themeConfig();
    const auto bar = navigation->navigationBar();
    bar->setBackgroundImage(image(config->backgroundImageForNavigationBar), UIBarMetricsDefault);
    const auto textColour = colour(config->fontColorForNavigationBar);
    bar->setTitleTextAttributes({{NSForegroundColorAttributeName, textColour}});
    bar->setTintColor(textColour);
    bar->setBarStyle(UIBarStyleBlack);

    auto back = UIButton::buttonWithType(UIButtonTypeCustom);
    back->setFrame(CGRectMake(0, 0, 44, 44));
    back->setImage(image(backgroundImageNameOfBackButtonInNavigationBar()), UIControlStateNormal);
    back->setContentVerticalAlignment(UIControlContentVerticalAlignmentTop);
    back->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    back->setAccessibilityIdentifier(std::string("CorvaneCoinrailBackButton"));
    std::weak_ptr<CorvaneCoinrailBaseViewController> weakScreen = screen;
    back->addTarget(screen, bindWeak(weakScreen, &CorvaneCoinrailBaseViewController::dismiss),
                    UIControlEventTouchUpInside, "dismiss");
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(themeIsIOS7OrLater() ? -3 : 0);
    screen->navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(back)});

    if (!config->disableSplitLineUnderNavigationBar) {
        const CGRect barFrame = bar->frame();
        auto line = std::make_shared<UIView>(CGRectMake(0, barFrame.size.height, barFrame.size.width, 1));
        line->setBackgroundColor(UIColor::colorWithRed(229 / 255.0, 229 / 255.0, 229 / 255.0, 1));
        line->setAccessibilityIdentifier(std::string("CorvaneCoinrailNavigationBarSplitLine"));
        bar->addSubview(line);
    }
}

void CorvaneCoinrailTheme::renderButton(const std::shared_ptr<UIButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    const auto config = themeConfig();
    button->setBackgroundImage(CorvaneCoinrail_imageWithColor(colour(config->loginButtonNormalStateColor)),
                               UIControlStateNormal);
    button->setBackgroundImage(CorvaneCoinrail_imageWithColor(colour(config->loginButtonDisableStateColor)),
                               UIControlStateDisabled);
    button->setBackgroundImage(CorvaneCoinrail_imageWithColor(colour(config->loginButtonHighlightedStateColor)),
                               UIControlStateHighlighted);
    button->setEnabled(false);
}

void CorvaneCoinrailTheme::renderSplitLine(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    if (themeIsIOS7OrLater()) themeSetHairlineHeight(view);
    view->setBackgroundColor(UIColor::colorWithWhite(0.863, 1));
}

std::optional<std::string> CorvaneCoinrailTheme::prettyPhoneNumber(const std::optional<std::string>& text) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!text) return std::nullopt;
    if (utf16Length(*text) != 11) return std::nullopt;
    const auto part = [&text](NSUInteger location, NSUInteger length) {
        return substringWithRange(*text, NSRange{location, length}).value_or("");
    };
    return part(0, 3) + " " + part(3, 4) + " " + part(7, 4);
}

std::shared_ptr<UIColor> CorvaneCoinrailTheme::classSplitLineColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithWhite(0.863, 1);
}
std::shared_ptr<UIColor> CorvaneCoinrailTheme::greenButtonColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithRed(0, 0.671, 0.345, 1);
}
std::shared_ptr<UIColor> CorvaneCoinrailTheme::grayColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithWhite(0.871, 1);
}
std::shared_ptr<UIColor> CorvaneCoinrailTheme::borderColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithRed(0.756, 0.755, 0.76, 1);
}
std::shared_ptr<UIColor> CorvaneCoinrailTheme::greenTextColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithRed(0, 0.675, 0.345, 1);
}
std::shared_ptr<UIColor> CorvaneCoinrailTheme::textGreenColor() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIColor::colorWithRed(0.133, 0.745, 0.502, 1);
}

void CorvaneCoinrailTheme::renderBackgroundView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    view->layer()->setCornerRadius(2);
    view->setBackgroundColor(UIColor::whiteColor());
}

void CorvaneCoinrailTheme::renderTextFieldWrapperView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    view->layer()->setBorderColor(borderColor()->CGColor());
    view->layer()->setBorderWidth(hairline());
}

void CorvaneCoinrailTheme::renderErrorMessageLabel(const std::shared_ptr<UILabel>& label) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!label) return;
    label->setBackgroundColor(UIColor::colorWithRed(0.996, 0.832, 0.835, 1));
    label->layer()->setCornerRadius(4);
    label->layer()->setBorderColor(UIColor::colorWithRed(0.986, 0, 0.091, 1)->CGColor());
    label->layer()->setBorderWidth(0.5);
    label->setHidden(true);
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
}

void CorvaneCoinrailTheme::renderTableView(const std::shared_ptr<UITableView>& table) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!table) return;
    table->setRowHeight(48);
    table->layer()->setCornerRadius(4);
    table->layer()->setBorderWidth(hairline());
    table->layer()->setBorderColor(UIColor::colorWithWhite(0.756, 1)->CGColor());
    table->setSeparatorStyle(0);
}

void CorvaneCoinrailTheme::renderAccountTableView(const std::shared_ptr<UITableView>& table) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!table) return;
    table->layer()->setCornerRadius(1);
    table->layer()->setBorderWidth(hairline());
    table->layer()->setBorderColor(UIColor::colorWithWhite(0.756, 1)->CGColor());
    table->setRowHeight(40);
    table->setSeparatorStyle(0);
}

void CorvaneCoinrailTheme::renderWrapperView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    view->layer()->setBorderColor(UIColor::colorWithWhite(0.756, 1)->CGColor());
    view->layer()->setBorderWidth(hairline());
}

void CorvaneCoinrailTheme::renderClassSplitLine(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    themeSetHairlineHeight(view);
    view->setBackgroundColor(UIColor::colorWithWhite(0.83, 1));
}

void CorvaneCoinrailTheme::renderMobileTipLabel(const std::shared_ptr<UILabel>& label) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!label) return;
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByCharWrapping);
    const bool landscape = themeIsLandscape();
    label->setFont(UIFont::systemFontOfSize(landscape ? 14 : 15));
    const CGPoint centre = label->center();
    CGRect frame = label->frame();
    frame.size.width = landscape ? 280 : 260;
    label->setFrame(frame);
    label->setCenter(centre);
}

void CorvaneCoinrailTheme::resizeLabelWithTextWidth(const std::shared_ptr<UILabel>& label,
                                                    const std::string& alignment) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!label || (alignment != "L" && alignment != "R" && alignment != "C")) return;
    NSAttributeDictionary attributes;
    if (label->font()) attributes[NSFontAttributeName] = label->font();
    const CGRect old = label->frame();
    const CGFloat textWidth = boundingRectWithSize(label->text().value_or(""), CGSizeMake(FLT_MAX, old.size.height),
                                                   NSStringDrawingUsesLineFragmentOrigin, attributes)
                                  .size.width;
    CGRect frame = old;
    frame.size.width = textWidth + 5;
    if (alignment == "R") frame.origin.x = old.origin.x + old.size.width - textWidth - 5;
    if (alignment == "C") frame.origin.x = old.origin.x + old.size.width / 2 - frame.size.width / 2;
    label->setFrame(frame);
}

void CorvaneCoinrailTheme::renderCloseButton(const std::shared_ptr<UIButton>& button,
                                             const std::shared_ptr<UIView>& background) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button || !background) return;
    button->setHidden(false);
    const CGRect b = background->frame();
    CGRect frame = button->frame();
    frame.origin = CGPointMake(b.origin.x + b.size.width, b.origin.y);
    button->setFrame(frame);
}
