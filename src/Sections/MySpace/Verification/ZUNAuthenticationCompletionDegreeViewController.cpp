#include "Sections/MySpace/Verification/ZUNAuthenticationCompletionDegreeViewController.h"

#include <cmath>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UILabel+ZUNTextAnimation.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNBottomView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/UserInfo/ZUNGender.h"
#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAlbumServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAvatarChanger.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"
#include "Sections/MySpace/Verification/ZUNBottomButtonVerificationStates.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

constexpr const char* kTitleFormatPrefix = "我的资料完善度：";

double currentCompletion() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info ? info->authenticationInformationCompletion() : 0;
}

// The number the title label shows now: its digits read as one integer.
long percentInText(const std::string& text) {
    long value = 0;
    bool any = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    return any ? value : 0;
}

std::string titleText(long percent) {
    return kTitleFormatPrefix + std::to_string(percent) + "%";
}

}  // namespace

void ZUNAuthenticationCompletionDegreeViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<ZUNAuthenticationCompletionDegreeViewController>();
    });
}

ZUNAuthenticationCompletionDegreeViewController::ZUNAuthenticationCompletionDegreeViewController()
    : ZUNUITableViewController(UITableViewStyleGrouped) {}

ZUNAuthenticationCompletionDegreeViewController::~ZUNAuthenticationCompletionDegreeViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::vector<std::string> ZUNAuthenticationCompletionDegreeViewController::cellTypeArray() {
    return {kCellTypeAvatar, kCellTypeNickname, kCellTypeGender, kCellTypeAlbum};
}

std::string ZUNAuthenticationCompletionDegreeViewController::cellTypeForIndexPath(NSIndexPath indexPath) {
    const auto types = cellTypeArray();
    if (indexPath.section != 0 || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= types.size())
        return {};
    return types[static_cast<std::size_t>(indexPath.row)];
}

std::string ZUNAuthenticationCompletionDegreeViewController::cellTextForCellType(const std::string& cellType) {
    if (cellType == kCellTypeAvatar) return "头像";
    if (cellType == kCellTypeNickname) return "昵称";
    if (cellType == kCellTypeGender) return "性别";
    if (cellType == kCellTypeAlbum) return "个人相册";
    return {};
}

long ZUNAuthenticationCompletionDegreeViewController::percentOfCompletion() {
    return std::lround(currentCompletion() * 100);
}

long ZUNAuthenticationCompletionDegreeViewController::countOfAlbumItem() {
    const auto& album = ZUNUserInfoAlbumServices::shared();
    return album.countOfItem ? album.countOfItem() : 0;
}

void ZUNAuthenticationCompletionDegreeViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    const auto self = NSObject::self<ZUNAuthenticationCompletionDegreeViewController>();
    avatarChanger_ = ZUNUserInfoAvatarChanger::initWithViewController(self);
    createTitleView();
    setClearsSelectionOnViewWillAppear(true);
    setupFooterView();
    const std::weak_ptr<ZUNAuthenticationCompletionDegreeViewController> weakSelf = self;
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(self, [weakSelf](const auto&) {
        const auto page = weakSelf.lock();
        if (!page) return;
        page->updateState();
        page->updateInformationPerfectDegree();
        page->updateButtonEnabled(true);
        page->tableView()->reloadData();
    });
    NSNotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<NSObject>(self),
        bindWeak(weakSelf, &ZUNAuthenticationCompletionDegreeViewController::updateAlbum),
        kAlbumUploadStateNotification);
}

void ZUNAuthenticationCompletionDegreeViewController::viewWillDisappear(bool animated) {
    ZUNUITableViewController::viewWillDisappear(animated);
    ZUNUserInfoManager::manager()->refresh();
}

void ZUNAuthenticationCompletionDegreeViewController::createTitleView() {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setText(titleText(percentOfCompletion()));
    titleLabel_->sizeToFit();
    navigationItem()->setTitleView(titleLabel_);
}

void ZUNAuthenticationCompletionDegreeViewController::setupFooterView() {
    bottomView_ = ZUNBottomView::initWithBlueBackgroundButtonAndNoBorder();
    bottomView_->setBackgroundColor(view()->backgroundColor());
    bottomView_->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width,
                                     ZUNPersonAuthenticationStyleSheet::currentStyleSheet()->heightOfFooterView()));
    updateButtonEnabled(false);
    bottomView_->setState(std::make_shared<ZUNBottomButtonEstablishState>(bottomView_, self<UIViewController>()));
    tableView()->setTableFooterView(bottomView_);
}

void ZUNAuthenticationCompletionDegreeViewController::updateButtonEnabled(bool afterProfileChange) {
    const bool complete = currentCompletion() >= 1;
    const ZUNBottomButtonState* state = bottomView_->state().get();
    const bool submitted = afterProfileChange && state && typeid(*state) == typeid(ZUNBottomButtonVerifyState);
    bottomView_->button()->setEnabled(complete && !submitted);
}

void ZUNAuthenticationCompletionDegreeViewController::updateState() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    const auto page = self<UIViewController>();
    if (currentCompletion() < 1) {
        bottomView_->setState(std::make_shared<ZUNBottomButtonEstablishState>(bottomView_, page));
    } else if (info && info->personAuthenticationStatus == std::optional<std::string>("init")) {
        bottomView_->setState(std::make_shared<ZUNBottomButtonVerifyState>(bottomView_, page));
    }
}

void ZUNAuthenticationCompletionDegreeViewController::updateInformationPerfectDegree() {
    ZUN_ASSERT_MAIN_THREAD();
    const long from = percentInText(titleLabel_->text().value_or(""));
    const long to = percentOfCompletion();
    zun_animateWithTextBlock(
        titleLabel_,
        [from, to](double progress) {
            return titleText(std::lround(static_cast<double>(from) + static_cast<double>(to - from) * progress));
        },
        1.25, nullptr);
}

NSInteger ZUNAuthenticationCompletionDegreeViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(cellTypeArray().size());
}

std::shared_ptr<UITableViewCell> ZUNAuthenticationCompletionDegreeViewController::cellForRowAtIndexPath(
    UITableView&, NSIndexPath indexPath) {
    const std::string type = cellTypeForIndexPath(indexPath);
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    std::shared_ptr<ZUNUserInfoTableViewCell> cell;
    const auto detail = [&cell](const std::string& text, bool isValue) {
        cell->detailTextLabel()->setText(text);
        cell->setDetailTextColorWithDefault(isValue);
    };
    if (type == kCellTypeAvatar) {
        auto avatarCell = std::make_shared<ZUNMySpaceUserInfoAvatarTableViewCell>();
        cell = avatarCell;
        if (info && info->avatarURL()) {
            setImageWithURL(avatarCell->avatarImageView(), info->avatarURL(), UIImage::imageNamed("default_avatar"));
        } else {
            detail("请上传真人头像", false);
        }
    } else if (type == kCellTypeNickname) {
        cell = std::make_shared<ZUNUserInfoTableViewCell>();
        const std::string nickname = info ? info->nickname.value_or("") : std::string();
        detail(nickname.empty() ? "未设置" : nickname, !nickname.empty());
    } else if (type == kCellTypeGender) {
        cell = std::make_shared<ZUNUserInfoTableViewCell>();
        const auto gender = ZUNGender::getGenderType();
        detail(ZUNGender::genderStringFromType(gender).value_or(""), gender != ZUNGender::kUnset);
    } else if (type == kCellTypeAlbum) {
        const auto& album = ZUNUserInfoAlbumServices::shared();
        cell = countOfAlbumItem() > 0 && album.makeAlbumRow ? album.makeAlbumRow() : nullptr;
        if (!cell) cell = std::make_shared<ZUNUserInfoTableViewCell>();
        if (countOfAlbumItem() <= 0) {
            detail("请上传6张以上", false);
        } else {
            cell->setDetailTextColorWithDefault(true);
        }
    } else {
        return nullptr;
    }
    cell->textLabel()->setText(cellTextForCellType(type));
    return cell;
}

CGFloat ZUNAuthenticationCompletionDegreeViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const long photos = countOfAlbumItem();
    if (cellTypeForIndexPath(indexPath) == kCellTypeAlbum && photos >= 1 && photos <= 6) {
        return std::round(UIScreen::mainScreen()->bounds().size.width * 208 / 720);
    }
    return 448.0 / 9;
}

CGFloat ZUNAuthenticationCompletionDegreeViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return 32.0 / 3;
}

void ZUNAuthenticationCompletionDegreeViewController::didSelectRowAtIndexPath(UITableView& table,
                                                                              NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const std::string type = cellTypeForIndexPath(indexPath);
    if (type == kCellTypeAvatar) {
        wantToChangeAvatar();
    } else if (type == kCellTypeNickname) {
        if (const auto navigation = navigationController())
            navigation->pushViewController(ZUNMySpaceChangeNicknameViewController::initWithTextType(0), true);
    } else if (type == kCellTypeGender) {
        wantToSetGender();
    } else if (type == kCellTypeAlbum) {
        wantToShowAlbum();
    }
}

void ZUNAuthenticationCompletionDegreeViewController::wantToChangeAvatar() {
    avatarChanger_->wantToChangeAvatar();
}

void ZUNAuthenticationCompletionDegreeViewController::wantToSetGender() {
    const std::weak_ptr<ZUNAuthenticationCompletionDegreeViewController> weakSelf =
        NSObject::self<ZUNAuthenticationCompletionDegreeViewController>();
    ZUNGender::showGenderMenu(
        NSObject::self<ZUNAuthenticationCompletionDegreeViewController>(),
        bindWeak(weakSelf, &ZUNAuthenticationCompletionDegreeViewController::actionForGenderType));
}

void ZUNAuthenticationCompletionDegreeViewController::actionForGenderType(std::int64_t type) {
    const std::weak_ptr<ZUNAuthenticationCompletionDegreeViewController> weakSelf =
        NSObject::self<ZUNAuthenticationCompletionDegreeViewController>();
    ZUNGender::saveGenderType(type, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->tableView()->reloadData();
    });
}

void ZUNAuthenticationCompletionDegreeViewController::wantToShowAlbum() {
    const auto& album = ZUNUserInfoAlbumServices::shared();
    if (!album.showAlbum) {
        // The album part is not installed: say so rather than open nothing.
        if (const auto navigation = navigationController())
            navigation->pushViewController(
                ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNShowAlbumViewController", Json::object()),
                true);
        return;
    }
    const std::weak_ptr<ZUNAuthenticationCompletionDegreeViewController> weakSelf =
        NSObject::self<ZUNAuthenticationCompletionDegreeViewController>();
    album.showAlbum(self<UIViewController>(),
                    bindWeak(weakSelf, &ZUNAuthenticationCompletionDegreeViewController::updateAlbum));
}

void ZUNAuthenticationCompletionDegreeViewController::updateAlbum() {
    ZUN_ASSERT_MAIN_THREAD();
    const NSIndexPath albumRow{0, 3};
    tableView()->reloadRowsAtIndexPaths({albumRow}, UITableViewRowAnimationNone);
    ZUNUserInfoManager::manager()->refresh();
}
