#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewController.h"

#include <cmath>
#include <cstdio>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/NSString+PassmereMask.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UILabel+ZUNTextAnimation.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/MySpace/Location/ZUNPositionViewController.h"
#include "Sections/MySpace/UserInfo/ZUNGender.h"
#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAlbumServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAvatarChanger.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoGamePickerServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kAlbumUploadStateNotification = "ZUNUserInfoAlbumNotificationUploadState";

std::shared_ptr<ZUNUserInfoModel> currentProfile() {
    return ZUNUserInfoManager::manager()->userInfo();
}

long roundedPercent(double fraction) {
    return static_cast<long>(std::lround(fraction * 100));
}

std::shared_ptr<UIImage> defaultAvatarImage() {
    return UIImage::imageNamed("default_avatar");
}

}  // namespace

std::shared_ptr<ZUNUserInfoTableViewController> ZUNUserInfoTableViewController::initWithEntranceType(
    std::int64_t type) {
    return std::make_shared<ZUNUserInfoTableViewController>(type);
}

ZUNUserInfoTableViewController::ZUNUserInfoTableViewController(std::int64_t type)
    : ZUNUITableViewController(UITableViewStyleGrouped), type_(type) {}

ZUNUserInfoTableViewController::~ZUNUserInfoTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNUserInfoTableViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNUserInfoTableViewController",
                                      [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                          std::int64_t type = 1;
                                          if (arguments.is_object() && arguments.contains("entranceType") &&
                                              arguments["entranceType"].is_number_integer())
                                              type = arguments["entranceType"].get<std::int64_t>();
                                          return initWithEntranceType(type);
                                      });
}

// MARK: - Rows

std::vector<std::vector<std::string>> ZUNUserInfoTableViewController::cellTypeArray() const {
    if (type_ == 1) {
        return {{kCellTypePassmere},
                {kCellTypeAvatar, kCellTypeNickname, kCellTypeGender, kCellTypeArea, kCellTypeShowAlbum,
                 kCellTypeShowVoice},
                {kCellFriendManifesto},
                {kCellTypeLikedGame},
                {kCellTypeMyHomepage},
                {kCellTypeLogout}};
    }
    if (type_ == 0) {
        return {{kCellTypeAvatar, kCellTypeNickname, kCellTypeGender, kCellTypeArea},
                {kCellFriendManifesto},
                {kCellTypeLikedGame}};
    }
    return {};
}

std::optional<std::string> ZUNUserInfoTableViewController::cellTypeForIndexPath(NSIndexPath indexPath) const {
    const auto types = cellTypeArray();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= types.size()) return std::nullopt;
    const auto& rows = types[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return std::nullopt;
    return rows[static_cast<std::size_t>(indexPath.row)];
}

std::string ZUNUserInfoTableViewController::cellTextForCellType(const std::string& cellType) {
    static const std::pair<const char*, const char*> titles[] = {
        {kCellTypePassmere, "帐号"},
        {kCellTypeAvatar, "头像"},
        {kCellTypeNickname, "昵称"},
        {kCellTypeGender, "性别"},
        {kCellTypeArea, "地区"},
        {kCellTypeShowAlbum, "展示相片"},
        {kCellTypeShowVoice, "个性录音"},
        {kCellFriendManifesto, "交友宣言"},
        {kCellTypeLikedGame, "喜欢的游戏"},
        {kCellTypeMyHomepage, "我的主页"},
    };
    for (const auto& [key, title] : titles)
        if (cellType == key) return title;
    return "";
}

std::shared_ptr<NSAttributedString> ZUNUserInfoTableViewController::attributeStringForPrefix(
    const std::string& prefix, const std::string& suffix) {
    if (prefix.empty() || suffix.empty()) return nullptr;
    const auto homepage = ZUNHomepageStyleSheet::currentStyleSheet();
    const auto font = UIFont::systemFontOfSize(homepage->p2pFontOfTitle());
    auto text = std::make_shared<NSMutableAttributedString>(NSAttributedString(
        prefix + " ", NSAttributeDictionary{
                          {NSFontAttributeName, font},
                          {NSForegroundColorAttributeName, ZUNStyleSheet::currentStyleSheet()->colorOfDarkerText()}}));
    text->appendAttributedString(NSAttributedString(
        suffix,
        NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, homepage->starColor()}}));
    return text;
}

long ZUNUserInfoTableViewController::countOfAlbumItem() const {
    const auto& album = ZUNUserInfoAlbumServices::shared();
    return album.countOfItem ? album.countOfItem() : 0;
}

// MARK: - Life

void ZUNUserInfoTableViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    avatarChanger_ = ZUNUserInfoAvatarChanger::initWithViewController(NSObject::self<ZUNUserInfoTableViewController>());
    createTitleView();
    setClearsSelectionOnViewWillAppear(true);
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(NSObject::self<ZUNUserInfoTableViewController>(),
                                                                 [weakSelf](const auto&) {
                                                                     auto strong = weakSelf.lock();
                                                                     if (!strong) return;
                                                                     strong->tableView()->reloadData();
                                                                     strong->updateInformationPerfectDegree();
                                                                 });
    loadGames();
    NSNotificationCenter::defaultCenter()->addObserver(NSObject::self<ZUNUserInfoTableViewController>(),
                                                       &ZUNUserInfoTableViewController::albumStateChanged,
                                                       kAlbumUploadStateNotification);
}

void ZUNUserInfoTableViewController::viewWillAppear(bool animated) {
    ZUNUITableViewController::viewWillAppear(animated);
    tableView()->reloadData();
}

void ZUNUserInfoTableViewController::viewWillDisappear(bool animated) {
    ZUNUITableViewController::viewWillDisappear(animated);
    ZUNUserInfoManager::manager()->refresh();
}

std::string ZUNUserInfoTableViewController::completionText(long percent) const {
    return "我的资料完善度：" + std::to_string(percent) + "%";
}

void ZUNUserInfoTableViewController::createTitleView() {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    const auto profile = currentProfile();
    titleLabel_->setText(completionText(roundedPercent(profile ? profile->informationCompletion() : 0)));
    titleLabel_->sizeToFit();
    navigationItem()->setTitleView(titleLabel_);
    setZun_jumpBackNavigationNote(*this, titleLabel_->text());
}

void ZUNUserInfoTableViewController::updateInformationPerfectDegree() {
    ZUN_ASSERT_MAIN_THREAD();
    std::string digits;
    for (const char c : titleLabel_->text().value_or(""))
        if (c >= '0' && c <= '9') digits += c;
    const long old = digits.empty() ? 0 : std::stol(digits);
    const auto profile = currentProfile();
    const long now = roundedPercent(profile ? profile->informationCompletion() : 0);
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    zun_animateWithTextBlock(
        titleLabel_,
        [weakSelf, old, now](double progress) {
            auto strong = weakSelf.lock();
            const long shown = std::lround(static_cast<double>(old) + static_cast<double>(now - old) * progress);
            return strong ? strong->completionText(shown) : std::string();
        },
        1.25, nullptr);
    if (old < now && now == 100 && type_ == 1) {
        // The friend section's "your profile is complete" card.
        if (auto card = ZUNScreenRegistry::make("ZUNFriendCompleteInformationViewController", Json::object()))
            presentViewController(card, true, nullptr);
        else
            ZUNProgressHUD::showErrorWithStatus("not available: profile complete card");
    }
}

void ZUNUserInfoTableViewController::loadGames() {
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    ZUNHTTPInterfaceManager::manager()->gamesWithSuccess(
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& answer) {
            auto strong = weakSelf.lock();
            if (!strong || !answer) return;
            const auto& body = answer->responseObject();
            if (!body.is_object() || !body.contains("games")) return;
            strong->games_ = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNBaseGameModel>(body["games"]);
            strong->tableView()->reloadData();
        },
        nullptr);
}

// MARK: - Table

NSInteger ZUNUserInfoTableViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(cellTypeArray().size());
}

NSInteger ZUNUserInfoTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    const auto types = cellTypeArray();
    if (section < 0 || static_cast<std::size_t>(section) >= types.size()) return 0;
    return static_cast<NSInteger>(types[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> ZUNUserInfoTableViewController::cellForRowAtIndexPath(UITableView&,
                                                                                       NSIndexPath indexPath) {
    const auto key = cellTypeForIndexPath(indexPath).value_or("");
    const auto profile = currentProfile();
    std::shared_ptr<ZUNUserInfoTableViewCell> cell;
    auto detail = [&cell](const std::string& text, bool isValue) {
        cell->detailTextLabel()->setText(text);
        cell->setDetailTextColorWithDefault(isValue);
    };
    if (key == kCellTypeAvatar) {
        auto avatarCell = std::make_shared<ZUNMySpaceUserInfoAvatarTableViewCell>();
        cell = avatarCell;
        if (type_ == 0 && profile && profile->isDefaultAvatar) {
            detail("请上传自定义头像", false);
        } else if (profile && profile->avatarURL()) {
            setImageWithURL(avatarCell->avatarImageView(), profile->avatarURL(), defaultAvatarImage());
        } else {
            avatarCell->avatarImageView()->setImage(defaultAvatarImage());
        }
    } else if (key == kCellTypeShowAlbum) {
        const auto& album = ZUNUserInfoAlbumServices::shared();
        cell = album.makeAlbumRow ? album.makeAlbumRow() : nullptr;
        if (!cell) cell = std::make_shared<ZUNUserInfoTableViewCell>();
        if (countOfAlbumItem() <= 0) {
            detail("请上传", false);
        } else {
            cell->setDetailTextColorWithDefault(true);
        }
    } else {
        cell = std::make_shared<ZUNUserInfoTableViewCell>();
        if (key == kCellTypePassmere) {
            cell->indicatorImageView()->setHidden(true);
            const auto user = ZUNLoginManager::manager()->currentUser();
            cell->detailTextLabel()->setText(user ? passmereMask(user->displayName) : std::string());
        } else if (key == kCellTypeNickname) {
            if (type_ == 0 && profile && profile->isDefaultNickname) {
                detail("请填写自定义昵称", false);
            } else {
                const auto nickname = profile ? profile->nickname.value_or("") : std::string();
                detail(nickname.empty() ? "未设置" : nickname, !nickname.empty());
            }
        } else if (key == kCellTypeGender) {
            const auto gender = ZUNGender::getGenderType();
            detail(ZUNGender::genderStringFromType(gender).value_or(""), gender != ZUNGender::kUnset);
        } else if (key == kCellTypeArea) {
            const bool has = profile && profile->region && !profile->region->isEmpty();
            detail(has ? profile->region->regionString() : "请选择", has);
        } else if (key == kCellTypeShowVoice) {
            const bool has = profile && profile->audioURL && profile->audioDuration > 0;
            detail(has ? std::to_string(static_cast<int>(profile->audioDuration)) + "\"" : "请上传", has);
        } else if (key == kCellFriendManifesto) {
            const auto manifesto = profile ? profile->manifesto.value_or("") : std::string();
            detail(manifesto.empty() ? "请填写" : manifesto, !manifesto.empty());
        } else if (key == kCellTypeLikedGame) {
            if (profile && !profile->likedGames.empty()) {
                std::vector<std::string> icons;
                for (const auto& game : games_) {
                    if (!game->identifier || !game->icon) continue;
                    if (std::find(profile->likedGames.begin(), profile->likedGames.end(), *game->identifier) !=
                        profile->likedGames.end())
                        icons.push_back(*game->icon);
                }
                cell->setShowedIcons(icons);
                cell->setDetailTextColorWithDefault(true);
            } else {
                detail("请选择", false);
            }
        } else if (key == kCellTypeLogout) {
            cell->indicatorImageView()->setHidden(true);
            auto label = std::make_shared<UILabel>();
            const auto chat = ZUNChatStyleSheet::currentStyleSheet();
            label->setText("退出当前帐号");
            label->setTextColor(chat->colorOfRedTint());
            label->setFont(chat->fontOfH3());
            const auto content = cell->contentView();
            content->addSubview(label);
            ConstraintBuilder::make(label, [&](ConstraintMaker& make) { make.center().equalTo(content); });
        }
    }
    const bool starred = type_ == 0 && (key == kCellTypeAvatar || key == kCellTypeNickname || key == kCellTypeGender);
    if (starred) {
        cell->textLabel()->setAttributedText(attributeStringForPrefix(cellTextForCellType(key), "＊"));
    } else {
        cell->textLabel()->setText(cellTextForCellType(key));
    }
    return cell;
}

CGFloat ZUNUserInfoTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();
    const long count = countOfAlbumItem();
    if (cellTypeForIndexPath(indexPath) == std::optional<std::string>(kCellTypeShowAlbum) && count >= 1 &&
        count <= kTallAlbumRowLimit)
        return sheet->heightOfAlbumRow();
    return sheet->heightForRowOfMySpace();
}

CGFloat ZUNUserInfoTableViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return ZUNHomepageStyleSheet::currentStyleSheet()->heightForHeaderInSectionOfMySpace();
}

bool ZUNUserInfoTableViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return cellTypeForIndexPath(indexPath) != std::optional<std::string>(kCellTypePassmere);
}

void ZUNUserInfoTableViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto key = cellTypeForIndexPath(indexPath).value_or("");
    const auto navigation = navigationController();
    if (key == kCellTypeAvatar) {
        wantToChangeAvatar();
    } else if (key == kCellTypeNickname || key == kCellFriendManifesto) {
        if (navigation)
            navigation->pushViewController(
                ZUNMySpaceChangeNicknameViewController::initWithTextType(key == kCellTypeNickname ? 0 : 1), true);
    } else if (key == kCellTypeGender) {
        wantToSetGender();
    } else if (key == kCellTypeLikedGame) {
        wantToSetLikedGames();
    } else if (key == kCellTypeLogout) {
        wantToLogout();
    } else if (key == kCellTypeMyHomepage) {
        const auto profile = currentProfile();
        if (navigation && profile && profile->userId)
            gotoUserHomePageWithUid(NSObject::self<ZUNUserInfoTableViewController>(), *profile->userId);
    } else if (key == kCellTypeArea) {
        wantToChangeArea(indexPath);
    } else if (key == kCellTypeShowAlbum) {
        wantToShowAlbum();
    } else if (key == kCellTypeShowVoice) {
        if (navigation)
            navigation->pushViewController(ZUNUnavailableScreenViewController::screenOrUnavailable(
                                               "ZUNMySpaceVoiceViewController", Json::object()),
                                           true);
    }
}

// MARK: - Actions

void ZUNUserInfoTableViewController::wantToChangeAvatar() {
    avatarChanger_->wantToChangeAvatar();
}

void ZUNUserInfoTableViewController::wantToSetGender() {
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    ZUNGender::showGenderMenu(NSObject::self<ZUNUserInfoTableViewController>(),
                              bindWeak(weakSelf, &ZUNUserInfoTableViewController::actionForGenderType));
}

void ZUNUserInfoTableViewController::actionForGenderType(std::int64_t type) {
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    ZUNGender::saveGenderType(type, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->tableView()->reloadData();
    });
}

void ZUNUserInfoTableViewController::wantToChangeArea(NSIndexPath indexPath) {
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    auto picker =
        ZUNPositionViewController::initWithCompletion([weakSelf, indexPath](const std::shared_ptr<ZUNRegion>& region) {
            auto strong = weakSelf.lock();
            if (!strong || !region) return;
            if (auto cell = std::dynamic_pointer_cast<ZUNUserInfoTableViewCell>(
                    strong->tableView()->cellForRowAtIndexPath(indexPath))) {
                const bool has = !region->isEmpty();
                cell->detailTextLabel()->setText(has ? region->regionString() : "请选择");
                cell->setDetailTextColorWithDefault(has);
            }
            const Json body = region->regionDictionary();
            if (!body.is_null()) {
                ZUNHTTPInterfaceManager::manager()->region(
                    body,
                    [region](const auto&) {
                        const auto manager = ZUNUserInfoManager::manager();
                        if (const auto profile = manager->userInfo()) {
                            auto copy = std::make_shared<ZUNUserInfoModel>(*profile);
                            copy->region = region;
                            manager->notifyUserInfoDidChangeWithUserInfo(copy);
                        }
                        manager->refresh();
                    },
                    [weakSelf](const auto&) {
                        if (auto strong = weakSelf.lock()) strong->tableView()->reloadData();
                        showInfoWithStatus("设置失败");
                    });
            }
            if (auto navigation = strong->navigationController()) navigation->popToViewController(strong, true);
        });
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ZUNUserInfoTableViewController::wantToShowAlbum() {
    const auto self = NSObject::self<ZUNUserInfoTableViewController>();
    const auto& album = ZUNUserInfoAlbumServices::shared();
    if (!album.showAlbum) {
        // The album part is not installed: say so rather than open nothing.
        if (auto navigation = navigationController())
            navigation->pushViewController(
                ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNShowAlbumViewController", Json::object()),
                true);
        return;
    }
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = self;
    album.showAlbum(self, bindWeak(weakSelf, &ZUNUserInfoTableViewController::updateAlbum));
}

void ZUNUserInfoTableViewController::albumStateChanged(const NSNotification&) {
    updateAlbum();
}

void ZUNUserInfoTableViewController::updateAlbum() {
    if (type_ != 1) return;
    tableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(4, 1)}, UITableViewRowAnimationNone);
}

void ZUNUserInfoTableViewController::wantToSetLikedGames() {
    const auto profile = currentProfile();
    const auto& make = ZUNUserInfoGamePickerServices::shared().makeGamePicker;
    auto picker = make ? make(profile ? profile->likedGames : std::vector<std::string>{}, "请选择喜欢的游戏",
                              [](const std::vector<std::string>& codes, std::function<void(bool)> completion) {
                                  ZUNHTTPInterfaceManager::manager()->likedGames(
                                      codes,
                                      [completion](const auto&) {
                                          if (completion) completion(true);
                                          ZUNUserInfoManager::manager()->refresh();
                                      },
                                      [completion](const auto&) {
                                          zun_showNetworkFailure();
                                          if (completion) completion(false);
                                      });
                              })
                       : nullptr;
    if (picker) {
        picker->setTitle("喜欢的游戏");
    } else {
        // The games section's picker is not installed: say so rather than open nothing.
        picker = ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNGameListSelectionViewController",
                                                                         Json::object());
    }
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ZUNUserInfoTableViewController::wantToLogout() {
    const std::weak_ptr<ZUNUserInfoTableViewController> weakSelf = NSObject::self<ZUNUserInfoTableViewController>();
    auto sheet = std::make_shared<ZUNActionSheet>("确认退出登录？");
    sheet->addButtonWithStyle(2, "退出", bindWeak(weakSelf, &ZUNUserInfoTableViewController::logout));
    sheet->addButtonWithStyle(1, "取消", nullptr);
    (void)sheet->showInContainer(NSObject::self<ZUNUserInfoTableViewController>());
}

void ZUNUserInfoTableViewController::logout() {
    ZUNLoginManager::manager()->logout();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
