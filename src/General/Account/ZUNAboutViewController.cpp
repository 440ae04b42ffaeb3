#include "General/Account/ZUNAboutViewController.h"

#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNMySpaceAccountSettingsTableViewController.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The copyright line: small print, kept off the screen's edges.
constexpr CGFloat kCopyrightFontSize = 12;
constexpr CGFloat kCopyrightMargin = 16;

std::string aboutBundleString(const std::string& key) {
    const Json value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

ZUNAboutViewController::ZUNAboutViewController() = default;

std::string ZUNAboutViewController::versionText(bool withStaticFileVersion) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string shortVersion = aboutBundleString("CFBundleShortVersionString");
    if (!withStaticFileVersion) return "v" + shortVersion;
    const auto manager = ZUNStaticFilesManager::manager();
    const std::string staticVersion = manager ? std::to_string(manager->currentVersion()) : std::string();
    return "v" + shortVersion + ",s" + staticVersion + ",b" + aboutBundleString("CFBundleVersion");
}

void ZUNAboutViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setTitle("关于我们");
    childArray_ = {"软件介绍", "法律说明"};
    urlArray_ = {"http://www.lanting.com/apprule/client/about.html",
                 "http://www.lanting.com/apprule/client/userAgreement.html"};

    const auto root = view();
    UIView* rootPtr = root.get();
    imageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("AppIcon60x60"));
    root->addSubview(imageView_);
    versionLabel_ = std::make_shared<UILabel>();
    versionLabel_->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(versionLabel_);
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    const auto self = NSObject::self<ZUNAboutViewController>();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(tableView_);
    // The maker's line in the small grey print of a page's foot, within the
    // margins.
    copyrightLabel_ = std::make_shared<UILabel>();
    copyrightLabel_->setTextAlignment(NSTextAlignmentCenter);
    copyrightLabel_->setFont(UIFont::systemFontOfSize(kCopyrightFontSize));
    copyrightLabel_->setTextColor(UIColor::colorWithWhite(0.45, 1));
    root->addSubview(copyrightLabel_);

    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(rootPtr).offset(100);
        make.centerX().equalTo(rootPtr);
        make.width().height().equalTo(60);
    });
    UIView* icon = imageView_.get();
    ConstraintBuilder::make(versionLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(icon)).offset(12);
        make.leading().trailing().equalTo(rootPtr);
        make.height().equalTo(20);
    });
    UIView* version = versionLabel_.get();
    ConstraintBuilder::make(copyrightLabel_, [&](ConstraintMaker& make) {
        make.bottom().equalTo(rootPtr).offset(-20);
        make.leading().equalTo(rootPtr).offset(kCopyrightMargin);
        make.trailing().equalTo(rootPtr).offset(-kCopyrightMargin);
        make.height().equalTo(20);
    });
    UIView* copyright = copyrightLabel_.get();
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(version)).offset(30);
        make.leading().trailing().equalTo(rootPtr);
        make.bottom().equalTo(ViewAttribute::top(copyright)).offset(-20);
    });

    tableView_->registerClass(
        [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, id); },
        kCellIdentifier);
    setupView();
}

void ZUNAboutViewController::setupView() {
    setupTableView();
    imageView_->layer()->setCornerRadius(14);
    imageView_->setClipsToBounds(true);
    displayStaticFileVersion_ = false;
    versionLabel_->setText(versionText(false));
    const auto year = NSCalendar::currentCalendar().components(NSCalendarUnitYear, NSDate::date()).year;
    copyrightLabel_->setText("Copyright © 2014-" + std::to_string(year) + " 澜庭游戏 All Rights Reserved");
    setupIconImageView();
}

void ZUNAboutViewController::setupTableView() {
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setRowHeight(ZUNMySpaceAccountSettingsTableViewController::kRowHeight);
}

void ZUNAboutViewController::setupIconImageView() {
    imageView_->setUserInteractionEnabled(true);
    const std::weak_ptr<ZUNAboutViewController> weakSelf = NSObject::self<ZUNAboutViewController>();
    imageView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        NSObject::self<ZUNAboutViewController>(), bindWeak(weakSelf, &ZUNAboutViewController::handleTapOnIcon)));
}

void ZUNAboutViewController::handleTapOnIcon() {
    ZUN_ASSERT_MAIN_THREAD();
    displayStaticFileVersion_ = !displayStaticFileVersion_;
    versionLabel_->setText(versionText(displayStaticFileVersion_));
}

void ZUNAboutViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (tableView_)
        if (const auto selected = tableView_->indexPathForSelectedRow())
            tableView_->deselectRowAtIndexPath(*selected, animated);
}

NSInteger ZUNAboutViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(childArray_.size());
}

std::shared_ptr<UITableViewCell> ZUNAboutViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    cell->textLabel()->setText(row < childArray_.size() ? std::optional<std::string>(childArray_[row]) : std::nullopt);
    return cell;
}

CGFloat ZUNAboutViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return 0.1;
}

CGFloat ZUNAboutViewController::heightForFooterInSection(UITableView&, NSInteger) {
    return 0.1;
}

void ZUNAboutViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    const auto navigation = navigationController();
    if (row >= childArray_.size() || row >= urlArray_.size() || !navigation) return;
    auto page = ZUNAccountScreenServices::screenOrUnavailable(
        "ZUNWebViewController",
        Json{{"url", urlArray_[row]}, {"title", childArray_[row]}, {"hidesBottomBarWhenPushed", true}});
    page->setTitle(childArray_[row]);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}
