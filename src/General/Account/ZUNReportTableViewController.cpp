#include "General/Account/ZUNReportTableViewController.h"

#include <cmath>

#include "General/Account/ZUNAccountDesign.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
constexpr const char* kReportCellIdentifier = "ZUNUIReportTableViewCell";
}

ZUNUIReportTableViewCell::ZUNUIReportTableViewCell(UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    selectedImageView_ = std::make_shared<UIImageView>();
    contentView()->addSubview(selectedImageView_);
    UIView* content = contentView().get();
    const CGFloat margin = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(selectedImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.trailing().equalTo(content).offset(-margin);
    });
}

void ZUNUIReportTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    contentView()->bringSubviewToFront(selectedImageView_);
}

ZUNReportTableViewController::ZUNReportTableViewController(PassKey<ZUNReportTableViewController>)
    : ZUNUITableViewController(UITableViewStylePlain) {}

std::shared_ptr<ZUNReportTableViewController> ZUNReportTableViewController::initWithReportReason() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<ZUNReportTableViewController>(PassKey<ZUNReportTableViewController>());
    sheet->entranceType = "reason";
    return sheet;
}

std::shared_ptr<ZUNReportTableViewController> ZUNReportTableViewController::initWithReportContent() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<ZUNReportTableViewController>(PassKey<ZUNReportTableViewController>());
    sheet->entranceType = "content";
    return sheet;
}

const std::map<std::string, std::string>& ZUNReportTableViewController::reportContents() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::map<std::string, std::string> contents{
        {"头像", "avatar"}, {"昵称", "nickname"}, {"私照", "user_image"}, {"语音", "audio"},         {"色情", "porn"},
        {"诈骗", "cheat"},  {"广告", "ad"},       {"侵权", "copyright"},  {"敏感信息", "sensitive"}, {"其他", "other"}};
    return contents;
}

const std::vector<std::string>& ZUNReportTableViewController::reportTypes() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::vector<std::string> types{"user", "expert-help-question", "wall-image", "forum-thread",
                                                "comment"};
    return types;
}

void ZUNReportTableViewController::setContents(std::vector<std::string> contents) {
    ZUN_ASSERT_MAIN_THREAD();
    contents_ = std::move(contents);
    if (isViewLoaded()) tableView()->reloadData();
}

void ZUNReportTableViewController::setTittleOfCommitButton(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    tittleOfCommitButton_ = title;
    if (commitButton_) commitButton_->setTitle(std::move(title), UIControlStateNormal);
}

std::optional<std::string> ZUNReportTableViewController::getReason() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!selectedIndexPath_) return std::nullopt;
    const auto row = static_cast<size_t>(selectedIndexPath_->row);
    if (row >= contents_.size()) return std::nullopt;
    const auto& codes = reportContents();
    const auto found = codes.find(contents_[row]);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::uint8_t ZUNReportTableViewController::preferredNavigationBarStyle() const {
    return ZUNNavigationBarStyleOpaque;
}

void ZUNReportTableViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    setupDefault();
    setupTableView();
    setupNavi();
}

void ZUNReportTableViewController::setupDefault() {
    selectedIcon_ = UIImage::imageNamed("icn_checked");
    if (entranceType == "reason") {
        setTitle("选择举报原因");
        setContents({"色情", "诈骗", "广告", "侵权", "敏感信息", "其他"});
    } else if (entranceType == "content") {
        setTitle("选择举报内容");
        setContents({"头像", "昵称", "私照", "语音"});
    } else {
        std::vector<std::string> all;
        for (const auto& [text, code] : reportContents()) all.push_back(text);
        setContents(std::move(all));
    }
    const std::weak_ptr<ZUNReportTableViewController> weakSelf = NSObject::self<ZUNReportTableViewController>();
    commitAction = bindWeak(weakSelf, &ZUNReportTableViewController::commit);
}

void ZUNReportTableViewController::commit() {
    const auto reason = getReason();
    // Nothing sensible can be reported without a reason the server knows.
    if (!reason) return;
    ZUNHTTPInterfaceManager::manager()->complainWithID(
        reportId, reportType, *reason,
        [](const auto&) { ZUNProgressHUD::showSuccessWithStatus(std::string("举报成功")); },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            if (NetworkReachabilityManager::sharedManager()->isReachable()) {
                ZUNProgressHUD::showErrorWithStatus(failure ? failure->message() : std::nullopt);
            } else {
                zun_showNetworkFailure();
            }
        });
    cancel();
}

void ZUNReportTableViewController::setupNavi() {
    const std::weak_ptr<ZUNReportTableViewController> weakSelf = NSObject::self<ZUNReportTableViewController>();
    properNavigationItem(*this)->setLeftBarButtonItem(ZUNUINavigationController::createNavBarButton(
        "取消", weakSelf, bindWeak(weakSelf, &ZUNReportTableViewController::cancel)));
}

void ZUNReportTableViewController::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (navigation && !navigation->viewControllers().empty() && navigation->viewControllers().front().get() != this) {
        navigation->popViewControllerAnimated(true);
    } else if (auto presenter = presentingViewController()) {
        presenter->dismissViewControllerAnimated(true, nullptr);
    }
}

void ZUNReportTableViewController::setupTableView() {
    const auto table = tableView();
    table->registerClass(
        [](const std::string& id) {
            return std::make_shared<ZUNUIReportTableViewCell>(UITableViewCellStyleDefault, id);
        },
        kReportCellIdentifier);
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();

    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, ZUNAccountDesignLength(130)));
    commitButton_ = std::make_shared<ZUNDirectionButton>();
    commitButton_->setLayoutDirection(0);
    commitButton_->setTitle(tittleOfCommitButton_.value_or("提交"), UIControlStateNormal);
    const std::weak_ptr<ZUNReportTableViewController> weakSelf = NSObject::self<ZUNReportTableViewController>();
    commitButton_->addTarget(
        NSObject::self<ZUNReportTableViewController>(),
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto strong = weakSelf.lock();
            if (strong && strong->commitAction) strong->commitAction();
        },
        UIControlEventTouchUpInside);
    zun_addTransitionToNormalStateBehavior(commitButton_);
    commitButton_->setEnabled(false);
    commitButton_->titleLabel()->setFont(sheet->fontOfH2());
    applySolidStyleWithTintColor(*commitButton_, *sheet->colorOfBlueTint());
    footer->addSubview(commitButton_);
    UIView* footerPtr = footer.get();
    ConstraintBuilder::make(commitButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(footerPtr).offset(ZUNAccountDesignLength(24));
        make.leading().equalTo(footerPtr).offset(margin);
        make.trailing().equalTo(footerPtr).offset(-margin);
        make.height().equalTo(ZUNAccountDesignLength(96));
    });
    table->setTableFooterView(footer);
    table->setTableHeaderView(
        std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, sheet->lengthOfVerticalSpacing1())));
}

NSInteger ZUNReportTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(contents_.size());
}

CGFloat ZUNReportTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return std::round(ZUNAccountDesignLength(112));
}

std::shared_ptr<UITableViewCell> ZUNReportTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNUIReportTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kReportCellIdentifier, indexPath));
    if (!cell) cell = std::make_shared<ZUNUIReportTableViewCell>(UITableViewCellStyleDefault, kReportCellIdentifier);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < contents_.size() ? std::optional<std::string>(contents_[row]) : std::nullopt);
    cell->selectedImageView()->setImage(selectedIcon_);
    cell->selectedImageView()->setHidden(!(selectedIndexPath_ && *selectedIndexPath_ == indexPath));
    return cell;
}

void ZUNReportTableViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto previous = selectedIndexPath_;
    selectedIndexPath_ = indexPath;
    commitButton_->setEnabled(true);
    std::vector<NSIndexPath> rows;
    if (previous && *previous != indexPath) rows.push_back(*previous);
    rows.push_back(indexPath);
    tableView.reloadRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
}
