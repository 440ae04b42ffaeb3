#include "Sections/MySpace/Verification/ZUNPersonAuthenticationViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNBottomView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationBenefitsCell.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationConditionCell.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationTableFooterView.h"
#include "Sections/MySpace/Verification/ZUNBottomButtonVerificationStates.h"
#include "Sections/MySpace/Verification/ZUNPersonAuthenticationHeadView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::string currentStatus() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->personAuthenticationStatus ? *info->personAuthenticationStatus : std::string();
}

bool hasStatus() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->personAuthenticationStatus.has_value();
}

double currentCompleteness() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info ? info->authenticationInformationCompletion() : 0;
}

}  // namespace

std::shared_ptr<ZUNPersonAuthenticationViewController> ZUNPersonAuthenticationViewController::initWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    const auto current = ZUNUserInfoManager::manager()->userInfo();
    const bool own =
        !userInfo || (current && current->userId && userInfo->userId && *current->userId == *userInfo->userId);
    if (own) return initWithType(kTypeOwn);
    auto page = initWithType(kTypeOther);
    page->otherUserInfo_ = userInfo;
    return page;
}

std::shared_ptr<ZUNPersonAuthenticationViewController> ZUNPersonAuthenticationViewController::initWithType(long type) {
    auto page =
        std::make_shared<ZUNPersonAuthenticationViewController>(PassKey<ZUNPersonAuthenticationViewController>());
    page->type_ = type;
    return page;
}

void ZUNPersonAuthenticationViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        std::shared_ptr<ZUNUserInfoModel> record;
        if (arguments.is_object()) {
            auto found = arguments.find("userInfo");
            if (found != arguments.end() && found->is_object()) {
                record = ZUNUserInfoModel::modelFromJSON(*found);
                if (!record) return nullptr;
            }
        }
        return initWithUserInfo(record);
    });
}

ZUNPersonAuthenticationViewController::ZUNPersonAuthenticationViewController(
    PassKey<ZUNPersonAuthenticationViewController>) {}
ZUNPersonAuthenticationViewController::~ZUNPersonAuthenticationViewController() = default;

void ZUNPersonAuthenticationViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    if (!ZUNLoginManager::manager()->hasLogin()) showInfoWithStatus(kNotLoggedInMessage);
    setTitle(std::string(kTitle));
    css_ = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setupBody();
    setupHead();
    setupBottom();
    update();
    ZUNUserInfoManager::manager()->refresh();
    std::weak_ptr<ZUNPersonAuthenticationViewController> weakSelf = self<ZUNPersonAuthenticationViewController>();
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(self<NSObject>(),
                                                                 [weakSelf](const std::shared_ptr<ZUNUserInfoModel>&) {
                                                                     const auto page = weakSelf.lock();
                                                                     if (!page) return;
                                                                     if (page->cell_) page->cell_->update();
                                                                     page->update();
                                                                 });
}

void ZUNPersonAuthenticationViewController::setupBody() {
    tableView_ = std::make_shared<ZUNUITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(0);
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(self<ZUNPersonAuthenticationViewController>());
    tableView_->setDelegate(self<ZUNPersonAuthenticationViewController>());
    tableView_->setTableFooterView(std::make_shared<ZUNAuthenticationTableFooterView>(
        CGRectMake(0, 0, screenWidth(), ZUNStyleSheet::designLength(90))));
    tableView_->registerClass<ZUNAuthenticationBenefitsCell>(ZUNAuthenticationBenefitsCell::kReuseIdentifier);
    tableView_->registerClass<ZUNAuthenticationConditionCell>(ZUNAuthenticationConditionCell::kReuseIdentifier);
    view()->addSubview(tableView_);
    pinTable(true);
}

void ZUNPersonAuthenticationViewController::pinTable(bool withBar) {
    tableHasBarInset_ = withBar;
    UIView* page = view().get();
    const CGFloat inset = withBar ? css_->heightOfBottomView() : 0;
    ConstraintBuilder::remake(tableView_, [page, inset](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(page);
        make.bottom().equalTo(ViewAttribute::bottom(page)).offset(-inset);
    });
}

void ZUNPersonAuthenticationViewController::setupHead() {
    headView_ = std::make_shared<ZUNPersonAuthenticationHeadView>(type_);
    if (currentStatus() == "pass" && type_ == kTypeOwn) {
        headView_->setTitle(std::string("你已经通过真人认证"));
    } else if (type_ == kTypeOther) {
        const std::string nickname =
            otherUserInfo_ && otherUserInfo_->nickname ? *otherUserInfo_->nickname : std::string();
        headView_->setTitle(nickname + "已经通过真人认证");
    }
    if (type_ == kTypeOther && otherUserInfo_) headView_->setAvatarURL(otherUserInfo_->avatarURL());
    const CGFloat height = css_->heightOfHead();
    headView_->setFrame(CGRectMake(0, -height, screenWidth(), height));
    tableView_->addSubview(headView_);
    UIEdgeInsets insets = tableView_->contentInset();
    insets.top = height;
    tableView_->setContentInset(insets);
    tableView_->setContentOffset(CGPointMake(0, -height));
}

void ZUNPersonAuthenticationViewController::setupBottom() {
    bottomView_ = ZUNBottomView::initWithBlueBackgroundButtonAndBorder();
    view()->addSubview(bottomView_);
    UIView* page = view().get();
    const CGFloat height = css_->heightOfBottomView();
    ConstraintBuilder::make(bottomView_, [page, height](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(page);
        make.height().equalTo(height);
    });
}

void ZUNPersonAuthenticationViewController::update() {
    ZUN_ASSERT_MAIN_THREAD();
    updateState();
    updateViews();
}

void ZUNPersonAuthenticationViewController::updateState() {
    if (!bottomView_) return;
    const std::string status = currentStatus();
    const bool complete = currentCompleteness() >= 1;
    const auto page = self<UIViewController>();
    std::shared_ptr<ZUNBottomButtonState> state;
    if (status == "init") {
        state = std::make_shared<ZUNBottomButtonVerifyState>(bottomView_, page);
    } else if (!complete) {
        if (type_ == kTypeOwn) {
            state = std::make_shared<ZUNBottomButtonInproveInfoState>(bottomView_, page);
        } else {
            state = std::make_shared<ZUNBottomButtonMyDataIncompleteState>(bottomView_, page);
        }
    } else if (hasStatus() && (status == "reject" || status.empty())) {
        if (type_ == kTypeOwn) {
            state = std::make_shared<ZUNBottomButtonEstablishState>(bottomView_, page);
        } else {
            state = std::make_shared<ZUNBottomButtonMyDataCompleteState>(bottomView_, page);
        }
    }
    if (state) bottomView_->setState(std::move(state));
}

void ZUNPersonAuthenticationViewController::updateViews() {
    if (!bottomView_ || !tableView_) return;
    const bool verified = currentStatus() == "pass";
    if (verified == !tableHasBarInset_) {
        bottomView_->setHidden(verified);
        return;
    }
    pinTable(!verified);
    bottomView_->setHidden(verified);
}

std::shared_ptr<NSAttributedString> ZUNPersonAuthenticationViewController::appleTitle() const {
    const auto css = css_ ? css_ : ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    const NSAttributeDictionary heading{{NSFontAttributeName, css->fontOfBoldH3()},
                                        {NSForegroundColorAttributeName, css->colorOfItemTitle()}};
    if (type_ == kTypeOther) {
        auto text = std::make_shared<NSMutableAttributedString>();
        text->appendAttributedString(NSAttributedString("我也要认证", heading));
        const NSAttributeDictionary note{
            {NSFontAttributeName, css->fontOfBoldH6()},
            {NSForegroundColorAttributeName, css->colorOfItemTitle()->colorWithAlphaComponent(0.6)}};
        text->appendAttributedString(NSAttributedString(" (需要满足以下条件)", note));
        return text;
    }
    if (type_ == kTypeOwn) return std::make_shared<NSAttributedString>("满足以下条件可以申请", heading);
    return nullptr;
}

NSInteger ZUNPersonAuthenticationViewController::numberOfSectionsInTableView(UITableView&) {
    return 2;
}

NSInteger ZUNPersonAuthenticationViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 1;
}

std::shared_ptr<UITableViewCell> ZUNPersonAuthenticationViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        return tableView.dequeueReusableCellWithIdentifier(ZUNAuthenticationBenefitsCell::kReuseIdentifier);
    }
    auto cell = std::dynamic_pointer_cast<ZUNAuthenticationConditionCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNAuthenticationConditionCell::kReuseIdentifier));
    if (cell) {
        cell->setTitle(appleTitle());
        cell_ = cell;
    }
    return cell;
}

CGFloat ZUNPersonAuthenticationViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.section == 0 ? ZUNStyleSheet::designLength(256) : ZUNStyleSheet::designLength(330);
}

CGFloat ZUNPersonAuthenticationViewController::heightForFooterInSection(UITableView&, NSInteger section) {
    return section == 0 ? css_->lengthOfVerticalSpacing1() : 0;
}

std::shared_ptr<UIView> ZUNPersonAuthenticationViewController::viewForFooterInSection(UITableView&, NSInteger section) {
    if (section != 0) return nullptr;
    return std::make_shared<UIView>();
}

void ZUNPersonAuthenticationViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (!headView_) return;
    const CGFloat y = scrollView.contentOffset().y;
    const CGFloat h = css_->heightOfHead();
    const CGFloat width = screenWidth();
    if (y >= -h) {
        headView_->setFrame(CGRectMake(0, -h, width, h));
        return;
    }
    const CGFloat grownWidth = width * (-y / h);
    headView_->setFrame(CGRectMake((width - grownWidth) / 2, y, grownWidth, -y));
}
