#include "General/Account/ZUNLoginFirstTimeSettingViewController.h"

#include <nlohmann/json.hpp>

#include "General/Account/AutoCompleteSuffixView.h"
#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNUserInfoNicknameHandler.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/HTTP/ZUNLoginHTTPRequestOperationManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

namespace {

std::string firstTimeText(const Json& answer, const char* key) {
    return answer.is_object() && answer.contains(key) && answer[key].is_string() ? answer[key].get<std::string>()
                                                                                 : std::string();
}

}  // namespace

ZUNLoginFirstTimeSettingViewController::ZUNLoginFirstTimeSettingViewController() = default;
ZUNLoginFirstTimeSettingViewController::~ZUNLoginFirstTimeSettingViewController() = default;

void ZUNLoginFirstTimeSettingViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setTitle("头像与昵称");
    const auto self = NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf = self;
    const auto item = properNavigationItem(*this);
    // No way back: the opener closes the screen.
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>());
    item->setHidesBackButton(true);
    item->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "跳过", UIBarButtonItemStyleDone, weakSelf, bindWeak(weakSelf, &ZUNLoginFirstTimeSettingViewController::skip)));

    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const auto root = view();
    UIView* rootPtr = root.get();
    scrollView_ = std::make_shared<ZUNKeyboardAvoidingScrollView>();
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    root->addSubview(scrollView_);
    ConstraintBuilder::make(scrollView_, [&](ConstraintMaker& make) { make.edges().equalTo(rootPtr); });
    UIView* scroll = scrollView_.get();

    // Avatar.
    const CGFloat side = ZUNAccountDesignLength(180);
    avatarImageView_ = std::make_shared<ZUNAvatarImageView>(CGRectMake(0, 0, side, side));
    useDefaultAvarta_ = true;
    const auto placeholder = UIImage::imageNamed("img_default_avatar_big");
    avatarImageView_->setImage(placeholder);
    if (userInfo && userInfo->avatarURL()) {
        setImageWithURL(avatarImageView_, userInfo->avatarURL(), placeholder, 0, nullptr,
                        [weakSelf](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const auto&) {
                            auto strong = weakSelf.lock();
                            // A photo picked meanwhile stays.
                            if (strong && image && strong->useDefaultAvarta_) strong->avatarImage_ = image;
                        });
    }
    avatarImageView_->setUserInteractionEnabled(true);
    avatarImageView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        self, bindWeak(weakSelf, &ZUNLoginFirstTimeSettingViewController::tapOnAvatarImageView)));
    scrollView_->addSubview(avatarImageView_);
    ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(side);
        make.top().equalTo(scroll).offset(ZUNAccountDesignLength(80));
        make.centerX().equalTo(scroll);
    });
    UIView* avatar = avatarImageView_.get();

    // Nickname field.
    nicknameTextField_ = ZUNTextField::initWithFrame(CGRectZero);
    nicknameTextField_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self));
    nicknameTextField_->setReturnKeyType(UIReturnKeyType::Done);
    nicknameTextField_->setPlaceholder("昵称");
    nicknameTextField_->setText(userInfo ? userInfo->nickname : std::nullopt);
    scrollView_->addSubview(nicknameTextField_);
    const CGFloat inset = ZUNAccountDesignLength(32);
    ConstraintBuilder::make(nicknameTextField_, [&](ConstraintMaker& make) {
        make.left().equalTo(rootPtr).offset(inset);
        make.right().equalTo(rootPtr).offset(-inset);
        make.left().equalTo(scroll).offset(inset);
        make.right().equalTo(scroll).offset(-inset);
        make.top().equalTo(ViewAttribute::bottom(avatar)).offset(ZUNAccountDesignLength(154));
        make.height().equalTo(ZUNAccountDesignLength(106));
    });
    UIView* field = nicknameTextField_.get();

    nicknameErrorLabel_ = std::make_shared<UILabel>();
    nicknameErrorLabel_->setTextColor(sheet->colorOfRedTint());
    nicknameErrorLabel_->setFont(sheet->fontOfH6());
    scrollView_->addSubview(nicknameErrorLabel_);
    ConstraintBuilder::make(nicknameErrorLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(field));
        make.top().equalTo(ViewAttribute::bottom(field)).offset(ZUNAccountDesignLength(12));
    });

    confirmButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*confirmButton_, *sheet->colorOfBlueTint());
    confirmButton_->titleLabel()->setFont(sheet->fontOfH2());
    confirmButton_->setTitle("确 定", UIControlStateNormal);
    confirmButton_->addTarget(self, bindWeak(weakSelf, &ZUNLoginFirstTimeSettingViewController::clickConfirmButton),
                              UIControlEventTouchUpInside);
    updateConfirmButtonState();
    scrollView_->addSubview(confirmButton_);
    ConstraintBuilder::make(confirmButton_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(field)).offset(ZUNAccountDesignLength(80));
        make.height().equalTo(ZUNAccountDesignLength(96));
        make.bottom().equalTo(scroll).offset(-ZUNAccountDesignLength(150));
    });

    nicknameSuggestionTableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    nicknameSuggestionTableView_->setHidden(true);
    nicknameSuggestionTableView_->setBackgroundColor(colorWithHex(0xE5E5E5));
    nicknameSuggestionTableView_->setSeparatorColor(sheet->colorOfSeperatorOnLightBackground());
    nicknameSuggestionTableView_->setSeparatorInset(UIEdgeInsetsMake(0, ZUNAccountDesignLength(20), 0, 0));
    nicknameSuggestionTableView_->setRowHeight(ZUNAccountDesignLength(100));
    nicknameSuggestionTableView_->setShowsVerticalScrollIndicator(false);
    nicknameSuggestionTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    nicknameSuggestionTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    nicknameSuggestionTableView_->registerClass(
        [](const std::string& id) { return std::make_shared<AutoCompleteSuffixCell>(UITableViewCellStyleDefault, id); },
        kSuggestionCellIdentifier);
    nicknameTextField_->superview()->addSubview(nicknameSuggestionTableView_);
    ConstraintBuilder::make(nicknameSuggestionTableView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(field));
        make.left().right().equalTo(field);
        make.bottom().equalTo(ViewAttribute::bottom(field)).offset(ZUNAccountDesignLength(500));
    });
}

void ZUNLoginFirstTimeSettingViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    const auto self = NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    const auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &ZUNLoginFirstTimeSettingViewController::nicknameTextFieldDidChange,
                        UITextFieldTextDidChangeNotification, nicknameTextField_);
    center->addObserver(self, &ZUNLoginFirstTimeSettingViewController::nicknameTextFieldDidBeginEditing,
                        UITextFieldTextDidBeginEditingNotification, nicknameTextField_);
}

void ZUNLoginFirstTimeSettingViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    // The two field observations are the screen's only ones.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNLoginFirstTimeSettingViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    removeConfirmAnimationViewAnimated(false);
}

void ZUNLoginFirstTimeSettingViewController::touchesBegan(const Touches& touches,
                                                          const std::shared_ptr<UIEvent>& event) {
    ZUNUIViewController::touchesBegan(touches, event);
    dismissKeyboard();
}

void ZUNLoginFirstTimeSettingViewController::dismissKeyboard() {
    ZUN_ASSERT_MAIN_THREAD();
    if (nicknameTextField_->isFirstResponder()) nicknameTextField_->resignFirstResponder();
}

void ZUNLoginFirstTimeSettingViewController::nicknameTextFieldDidBeginEditing(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    nicknameSuggestionTableView_->setHidden(true);
}

void ZUNLoginFirstTimeSettingViewController::nicknameTextFieldDidChange(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateConfirmButtonState();
    nicknameErrorLabel_->setText(std::nullopt);
    nicknameSuggestionTableView_->setHidden(true);
}

void ZUNLoginFirstTimeSettingViewController::updateConfirmButtonState() {
    ZUN_ASSERT_MAIN_THREAD();
    confirmButton_->setEnabled(!nicknameTextField_->text().empty());
}

bool ZUNLoginFirstTimeSettingViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>&) {
    nicknameTextField_->resignFirstResponder();
    commit();
    return false;
}

void ZUNLoginFirstTimeSettingViewController::clickConfirmButton() {
    ZUN_ASSERT_MAIN_THREAD();
    dismissKeyboard();
    commit();
}

void ZUNLoginFirstTimeSettingViewController::tapOnAvatarImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    nicknameSuggestionTableView_->setHidden(true);
    dismissKeyboard();
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf =
        NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    ZUNAccountScreenServices::shared()->pickAvatarPhoto(
        NSObject::self<ZUNLoginFirstTimeSettingViewController>(),
        bindWeak(weakSelf, &ZUNLoginFirstTimeSettingViewController::didPickAvatarImage));
}

void ZUNLoginFirstTimeSettingViewController::didPickAvatarImage(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!image) return;
    useDefaultAvarta_ = false;
    avatarImage_ = image;
    cancelCurrentImageLoad(*avatarImageView_);
    avatarImageView_->setImage(image);
}

void ZUNLoginFirstTimeSettingViewController::commit() {
    ZUN_ASSERT_MAIN_THREAD();
    nicknameTextField_->resignFirstResponder();
    // One commit at a time, and none once the screen is done.
    if (committing_ || finished_) return;
    const std::string nickname = nicknameTextField_->text();
    if (const auto hint = ZUNUserInfoNicknameHandler::handler()->errorHintForNickname(nickname)) {
        nicknameErrorLabel_->setText(hint);
        return;
    }
    committing_ = true;
    createConfirmAnimationView();
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf =
        NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    const auto manager = ZUNLoginHTTPRequestOperationManager::initWithUser(user);
    confirmAnimationView_->startSpinWithCompletionBlock([weakSelf, manager, nickname] {
        manager->PUT(
            "/user-info/nickname", Json{{"nickname", nickname}},
            [weakSelf, nickname](const auto&, const Json& answer) {
                auto strong = weakSelf.lock();
                if (!strong) return;
                const std::string status = firstTimeText(answer, "status");
                if (status == "ok") {
                    strong->savedNickname_ = nickname;
                    if (strong->avatarImage_ && !strong->useDefaultAvarta_) {
                        strong->commitAvatar();
                    } else {
                        strong->finish();
                    }
                    return;
                }
                std::vector<std::string> advices;
                if (answer.is_object() && answer.contains("advices") && answer["advices"].is_array())
                    for (const auto& advice : answer["advices"])
                        if (advice.is_string()) advices.push_back(advice.get<std::string>());
                strong->failCommit();
                if (status == "duplicate nickname" && !advices.empty()) {
                    strong->refreshNicknameSuggestionTableView(std::move(advices));
                } else {
                    strong->nicknameErrorLabel_->setText(firstTimeText(answer, "message"));
                }
            },
            [weakSelf](const auto&, const NSErrorPtr&) {
                auto strong = weakSelf.lock();
                if (!strong) return;
                strong->failCommit();
                strong->nicknameErrorLabel_->setText("设置昵称失败，请稍候再试");
            });
    });
}

void ZUNLoginFirstTimeSettingViewController::commitAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf =
        NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    const auto manager = ZUNLoginHTTPRequestOperationManager::initWithUser(user);
    manager->cacheResponseBlock = ZUNHTTPRequestOperationManager::notStoredInURLCache();  // the token is a secret
    manager->GET(
        "/filepicker/gen-token/type/image", nullptr,
        [weakSelf](const auto&, const Json& answer) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            const std::string token = firstTimeText(answer, "token");
            auto task = token.empty() ? nullptr
                                      : QWDSFilePickerTask::initWithImage(
                                            strong->avatarImage_, token,
                                            std::static_pointer_cast<QWDSFilePickerTaskDelegate>(strong));
            if (!task) {
                // No usable token: the upload cannot start.
                strong->failCommit();
                strong->showErrorHUD("连接服务器错误，请稍候再试");
                return;
            }
            strong->uploadImageTask_ = task;
            task->start();
        },
        [weakSelf](const auto&, const NSErrorPtr&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->failCommit();
            strong->showErrorHUD("连接服务器错误，请稍候再试");
        });
}

void ZUNLoginFirstTimeSettingViewController::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                                            const NSErrorPtr&) {
    failCommit();
    showErrorHUD("上传头像失败");
}

void ZUNLoginFirstTimeSettingViewController::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    if (!task || !task->fileUrl || task->fileUrl->empty()) {
        failCommit();
        showErrorHUD("上传头像失败");
        return;
    }
    finishUploadAvatarWithURL(*task->fileUrl);
}

void ZUNLoginFirstTimeSettingViewController::finishUploadAvatarWithURL(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf =
        NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    ZUNLoginHTTPRequestOperationManager::initWithUser(user)->PUT(
        "/user-info/avatar", Json{{"avatar", url}},
        [weakSelf, url](const auto&, const Json& answer) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            // Only an accepted avatar is the profile's.
            if (firstTimeText(answer, "status") != "ok") {
                strong->failCommit();
                strong->showErrorHUD("设置头像失败");
                return;
            }
            strong->savedAvatarURL_ = url;
            strong->finish();
        },
        [weakSelf](const auto&, const NSErrorPtr&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->failCommit();
            strong->showErrorHUD("设置头像失败");
        });
}

void ZUNLoginFirstTimeSettingViewController::finish() {
    ZUN_ASSERT_MAIN_THREAD();
    if (finished_) return;
    const std::weak_ptr<ZUNLoginFirstTimeSettingViewController> weakSelf =
        NSObject::self<ZUNLoginFirstTimeSettingViewController>();
    const auto announce = [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong || strong->finished_) return;
        auto copy = strong->userInfo ? std::make_shared<ZUNUserInfoModel>(*strong->userInfo)
                                     : std::make_shared<ZUNUserInfoModel>();
        copy->nickname = strong->savedNickname_;
        // Without a new photo the profile keeps the avatar it has.
        if (strong->savedAvatarURL_) copy->setAvatarURL(NSURL::URLWithString(*strong->savedAvatarURL_));
        copy->shouldOpenFirstTimeLogin = false;
        strong->committing_ = false;
        strong->postLoginNotification(copy, true);
        strong->runFinishBlockOnce();
    };
    if (confirmAnimationView_) {
        confirmAnimationView_->endSpinShowTickWithCompletionBlock(announce);
    } else {
        announce();
    }
}

void ZUNLoginFirstTimeSettingViewController::skip() {
    ZUN_ASSERT_MAIN_THREAD();
    if (finished_) return;
    ZUNLoginHTTPRequestOperationManager::initWithUser(user)->POST("/user-info/clear-inform", nullptr, nullptr, nullptr);
    postLoginNotification(userInfo ? userInfo : std::make_shared<ZUNUserInfoModel>(), false);
    runFinishBlockOnce();
}

void ZUNLoginFirstTimeSettingViewController::postLoginNotification(const std::shared_ptr<ZUNUserInfoModel>& profile,
                                                                   bool withAccount) {
    Json info{{ZUNLoginManager::kUserInfoKey, profile->JSONDictionary()}};
    if (withAccount && user) info[ZUNLoginManager::kPassmereKey] = user->displayName;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNLoginManager::kUserInfoHasGetFromLoginNotification, NSObject::self<ZUNLoginFirstTimeSettingViewController>(),
        info);
}

void ZUNLoginFirstTimeSettingViewController::runFinishBlockOnce() {
    // Skip during a commit, or a second commit, ends the screen only once.
    finished_ = true;
    if (auto block = std::move(finishBlock)) {
        finishBlock = nullptr;
        dispatch_async(dispatch_get_main_queue(), std::move(block));
    }
}

void ZUNLoginFirstTimeSettingViewController::refreshNicknameSuggestionTableView(std::vector<std::string> suggestions) {
    ZUN_ASSERT_MAIN_THREAD();
    nicknameSuggestions_ = std::move(suggestions);
    nicknameSuggestionTableView_->setHidden(false);
    nicknameSuggestionTableView_->setContentOffset(CGPointZero);
    nicknameSuggestionTableView_->reloadData();
}

void ZUNLoginFirstTimeSettingViewController::createConfirmAnimationView() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    confirmAnimationView_ = std::make_shared<ZUNSpinningAnimationView>(
        confirmButton_->frame(), sheet->colorOfBlueTint(), sheet->colorOfBackground());
    scrollView_->insertSubviewAboveSubview(confirmAnimationView_, confirmButton_);
}

void ZUNLoginFirstTimeSettingViewController::removeConfirmAnimationViewAnimated(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto spinner = confirmAnimationView_;
    if (!spinner) return;
    confirmAnimationView_ = nullptr;
    if (!animated) {
        spinner->removeFromSuperview();
        return;
    }
    spinner->endSpinWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
}

void ZUNLoginFirstTimeSettingViewController::failCommit() {
    committing_ = false;
    uploadImageTask_ = nullptr;
    removeConfirmAnimationViewAnimated(true);
}

void ZUNLoginFirstTimeSettingViewController::showErrorHUD(const std::string& message) {
    ZUNProgressHUD::showErrorWithStatus(message);
}

NSInteger ZUNLoginFirstTimeSettingViewController::numberOfRowsInSection(UITableView& tableView, NSInteger) {
    tableView.setNeedsLayout();
    return static_cast<NSInteger>(nicknameSuggestions_.size()) + 1;
}

std::shared_ptr<UITableViewCell> ZUNLoginFirstTimeSettingViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                               NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<AutoCompleteSuffixCell>(
        tableView.dequeueReusableCellWithIdentifier(kSuggestionCellIdentifier, indexPath));
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    cell->setLeftPadding(ZUNAccountDesignLength(20));
    cell->setBackgroundColor(UIColor::clearColor());
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    if (indexPath.row == 0) {
        cell->textLabel()->setText(kDuplicateHeading);
        cell->textLabel()->setFont(sheet->fontOfH6());
        cell->textLabel()->setTextColor(sheet->colorOfRedTint());
    } else {
        const auto index = static_cast<size_t>(indexPath.row - 1);
        cell->textLabel()->setText(index < nicknameSuggestions_.size() ? std::optional(nicknameSuggestions_[index])
                                                                       : std::nullopt);
        cell->textLabel()->setFont(sheet->fontOfH3());
        cell->textLabel()->setTextColor(sheet->colorOfDarkText());
    }
    return cell;
}

bool ZUNLoginFirstTimeSettingViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.row != 0;
}

void ZUNLoginFirstTimeSettingViewController::didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->contentView()->setBackgroundColor(
            ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
}

void ZUNLoginFirstTimeSettingViewController::didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                          NSIndexPath indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
}

void ZUNLoginFirstTimeSettingViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row == 0) return;
    const auto index = static_cast<size_t>(indexPath.row - 1);
    if (index >= nicknameSuggestions_.size()) return;
    nicknameTextField_->setText(nicknameSuggestions_[index]);
    updateConfirmButtonState();
    nicknameSuggestionTableView_->setHidden(true);
}
