#include "Sections/MySpace/UserInfo/ZUNUserInfoCompletionViewController.h"

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/MySpace/UserInfo/ZUNGender.h"
#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAvatarChanger.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewController.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNUserInfoCompletionViewController::ZUNUserInfoCompletionViewController() = default;
ZUNUserInfoCompletionViewController::~ZUNUserInfoCompletionViewController() = default;

void ZUNUserInfoCompletionViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNUserInfoCompletionViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNUserInfoCompletionViewController>();
                                      });
}

std::uint8_t ZUNUserInfoCompletionViewController::preferredNavigationBarStyle() const {
    return ZUNNavigationBarStyleTransparent;
}

const std::vector<ZUNUserInfoCompletionViewController::Row>& ZUNUserInfoCompletionViewController::dataSource() {
    ZUN_ASSERT_MAIN_THREAD();
    if (dataSourceBuilt_) return dataSource_;
    dataSourceBuilt_ = true;
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    if (profile && profile->isDefaultAvatar) dataSource_.push_back(Row::Avatar);
    if (profile && profile->isDefaultNickname) dataSource_.push_back(Row::Nickname);
    if (ZUNGender::getGenderType() == ZUNGender::kUnset) dataSource_.push_back(Row::Gender);
    return dataSource_;
}

void ZUNUserInfoCompletionViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto self = NSObject::self<ZUNUserInfoCompletionViewController>();
    const std::weak_ptr<ZUNUserInfoCompletionViewController> weakSelf = self;
    const auto css = ZUNMySpaceStyleSheet::currentStyleSheet();
    const auto root = view();
    avatarChanger_ = ZUNUserInfoAvatarChanger::initWithViewController(self);
    setTitle("请完善以下信息");
    root->setBackgroundColor(UIColor::clearColor());

    tableView_ = std::make_shared<ZUNUITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorColor(css->colorOfSeperatorOnDarkBackground());
    tableView_->setScrollEnabled(false);
    const CGFloat rowHeight = ZUNHomepageStyleSheet::currentStyleSheet()->infoCompletionRowHeight();
    tableView_->setRowHeight(rowHeight);
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(tableView_);
    const auto rows = static_cast<CGFloat>(dataSource().size());
    const CGFloat tableTop = css->infoCompleteTableViewTop();
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(root).offset(tableTop);
        make.height().equalTo(rowHeight * rows + rows);
    });

    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    auto makeButton = [&](const char* title, void (*style)(UIButton&, const ZUNMySpaceStyleSheet&)) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(title, UIControlStateNormal);
        style(*button, *css);
        zun_addTransitionToNormalStateBehavior(button);
        root->addSubview(button);
        return button;
    };
    auto plain = [](UIButton& button, const ZUNMySpaceStyleSheet& sheet) {
        applyPlainStyleWithTintColor(button, *sheet.colorOfBlueTint());
        button.titleLabel()->setFont(sheet.fontOfH4());
    };
    settingButton_ = makeButton("设置全部信息(非必须)", plain);
    settingButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    settingButton_->addTarget(
        self,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto strong = weakSelf.lock();
            if (strong && strong->navigationController())
                strong->navigationController()->pushViewController(
                    ZUNUserInfoTableViewController::initWithEntranceType(0), true);
        },
        UIControlEventTouchUpInside);
    UIView* table = tableView_.get();
    const CGFloat settingTop = css->settingButtonTop();
    const CGFloat settingHeight = css->settingButtonHeight();
    ConstraintBuilder::make(settingButton_, [&](ConstraintMaker& make) {
        make.leading().equalTo(root).offset(margin);
        make.top().equalTo(ViewAttribute::bottom(table)).offset(settingTop);
        make.height().equalTo(settingHeight);
    });

    friendButton_ = makeButton("开始求交往", [](UIButton& button, const ZUNMySpaceStyleSheet& sheet) {
        applySolidStyleWithTintColor(button, *sheet.colorOfBlueTint());
        button.titleLabel()->setFont(sheet.fontOfH2());
    });
    friendButton_->addTarget(
        self,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto strong = weakSelf.lock();
            if (strong && strong->findFriendBlock) strong->findFriendBlock();
        },
        UIControlEventTouchUpInside);
    const CGFloat confirmHeight = css->confirmButtonHeight();
    const CGFloat friendBottom = css->friendButtonBottom();
    ConstraintBuilder::make(friendButton_, [&](ConstraintMaker& make) {
        make.leading().equalTo(root).offset(margin);
        make.trailing().equalTo(root).offset(-margin);
        make.height().equalTo(confirmHeight);
        make.bottom().equalTo(root).offset(-friendBottom);
    });

    quitButton_ = makeButton("退出", plain);
    quitButton_->addTarget(
        self,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (strong->quitBlock) {
                strong->quitBlock();
            } else {
                strong->goBack();
            }
        },
        UIControlEventTouchUpInside);
    const CGFloat quitBottom = css->quitButtonBottom();
    const CGFloat quitHeight = css->quitButtonHeight();
    const CGFloat quitWidth = css->quitButtonWidth();
    ConstraintBuilder::make(quitButton_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.bottom().equalTo(root).offset(-quitBottom);
        make.height().equalTo(quitHeight);
        make.width().greaterThanOrEqualTo(quitWidth);
    });

    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(self, [weakSelf](const auto&) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->tableView_->reloadData();
        strong->updateFriendButton();
    });
    updateFriendButton();
}

void ZUNUserInfoCompletionViewController::updateFriendButton() {
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    const bool complete = profile && !profile->isDefaultAvatar && !profile->isDefaultNickname &&
                          (profile->gender == std::optional<std::string>("male") ||
                           profile->gender == std::optional<std::string>("female"));
    friendButton_->setEnabled(complete);
}

std::shared_ptr<NSAttributedString> ZUNUserInfoCompletionViewController::titleForRow(const char* prefix) const {
    const auto css = ZUNMySpaceStyleSheet::currentStyleSheet();
    auto text = std::make_shared<NSMutableAttributedString>(
        NSAttributedString(prefix, NSAttributeDictionary{{NSFontAttributeName, css->fontOfH3()},
                                                         {NSForegroundColorAttributeName, css->colorOfLighterText()}}));
    text->appendAttributedString(
        NSAttributedString("＊", NSAttributeDictionary{{NSFontAttributeName, css->fontOfH3()},
                                                       {NSForegroundColorAttributeName, css->colorOfSuffixStar()}}));
    return text;
}

NSInteger ZUNUserInfoCompletionViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource().size());
}

std::shared_ptr<UITableViewCell> ZUNUserInfoCompletionViewController::cellForRowAtIndexPath(UITableView&,
                                                                                            NSIndexPath indexPath) {
    const auto& rows = dataSource();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    const auto css = ZUNMySpaceStyleSheet::currentStyleSheet();
    std::shared_ptr<ZUNUserInfoTableViewCell> cell;
    switch (rows[static_cast<std::size_t>(indexPath.row)]) {
        case Row::Avatar: {
            auto avatarCell = std::make_shared<ZUNMySpaceUserInfoAvatarTableViewCell>();
            cell = avatarCell;
            cell->textLabel()->setAttributedText(titleForRow("头像 "));
            if (profile && profile->isDefaultAvatar) {
                cell->detailTextLabel()->setText("请上传自定义头像");
            } else if (profile && profile->avatarURL()) {
                setImageWithURL(avatarCell->avatarImageView(), profile->avatarURL(),
                                UIImage::imageNamed("default_avatar"));
            } else {
                avatarCell->avatarImageView()->setImage(UIImage::imageNamed("default_avatar"));
            }
            break;
        }
        case Row::Nickname: {
            cell = std::make_shared<ZUNUserInfoTableViewCell>();
            cell->textLabel()->setAttributedText(titleForRow("昵称 "));
            const auto nickname = profile ? profile->nickname.value_or("") : std::string();
            cell->detailTextLabel()->setText(profile && profile->isDefaultNickname ? "请填写自定义昵称"
                                             : nickname.empty()                    ? "未设置"
                                                                                   : nickname);
            break;
        }
        case Row::Gender:
            cell = std::make_shared<ZUNUserInfoTableViewCell>();
            cell->textLabel()->setAttributedText(titleForRow("性别 "));
            cell->detailTextLabel()->setText(ZUNGender::genderStringFromType(ZUNGender::getGenderType()));
            break;
    }
    cell->detailTextLabel()->setTextColor(css->colorOfLightText());
    cell->setBackgroundColor(UIColor::clearColor());
    return cell;
}

void ZUNUserInfoCompletionViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    const auto& rows = dataSource();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        switch (rows[static_cast<std::size_t>(indexPath.row)]) {
            case Row::Avatar:
                wantToChangeAvatar();
                break;
            case Row::Nickname:
                wantToChangeNickname();
                break;
            case Row::Gender:
                wantToSetGender();
                break;
        }
    }
    table.deselectRowAtIndexPath(indexPath, true);
}

void ZUNUserInfoCompletionViewController::wantToChangeAvatar() {
    avatarChanger_->wantToChangeAvatar();
}

void ZUNUserInfoCompletionViewController::wantToChangeNickname() {
    if (auto navigation = navigationController())
        navigation->pushViewController(ZUNMySpaceChangeNicknameViewController::initWithTextType(0), true);
}

void ZUNUserInfoCompletionViewController::wantToSetGender() {
    const std::weak_ptr<ZUNUserInfoCompletionViewController> weakSelf =
        NSObject::self<ZUNUserInfoCompletionViewController>();
    ZUNGender::showGenderMenu(NSObject::self<ZUNUserInfoCompletionViewController>(),
                              bindWeak(weakSelf, &ZUNUserInfoCompletionViewController::actionForGenderType));
}

void ZUNUserInfoCompletionViewController::actionForGenderType(std::int64_t type) {
    const std::weak_ptr<ZUNUserInfoCompletionViewController> weakSelf =
        NSObject::self<ZUNUserInfoCompletionViewController>();
    ZUNGender::saveGenderType(type, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->tableView_->reloadData();
    });
}
