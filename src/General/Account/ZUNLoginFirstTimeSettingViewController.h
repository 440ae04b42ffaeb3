#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

class NSNotification;
class UIButton;
class UIImage;
class UILabel;
class UIScrollView;
class ZUNAvatarImageView;
class ZUNLoginUser;
class ZUNSpinningAnimationView;
class ZUNTextField;
class ZUNUserInfoModel;

// The screen after an account's first login: the user picks an avatar photo
// and a nickname (or skips), then the screen announces the login with the
// profile ("ZUNUserInfoHasGetFromLoginNotification") and runs finishBlock
// once. Until the login is complete its requests go out as `user` through a
// ZUNLoginHTTPRequestOperationManager. The opener closes it (through the
// finish block). Main thread only.
class ZUNLoginFirstTimeSettingViewController : public ZUNUIViewController,
                                               public UITextFieldDelegate,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate,
                                               public QWDSFilePickerTaskDelegate {
public:
    static constexpr const char* kSuggestionCellIdentifier = "nicknameSuggestionsCellId";
    static constexpr const char* kDuplicateHeading = "该昵称已经被注册，可选择:";

    ZUNLoginFirstTimeSettingViewController();
    ~ZUNLoginFirstTimeSettingViewController() override;

    std::shared_ptr<ZUNLoginUser> user;
    std::shared_ptr<ZUNUserInfoModel> userInfo;
    std::function<void()> finishBlock;

    const std::shared_ptr<UIImage>& avatarImage() const { return avatarImage_; }
    bool useDefaultAvarta() const { return useDefaultAvarta_; }
    const std::shared_ptr<ZUNKeyboardAvoidingScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZUNAvatarImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ZUNTextField>& nicknameTextField() const { return nicknameTextField_; }
    const std::shared_ptr<UILabel>& nicknameErrorLabel() const { return nicknameErrorLabel_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<UITableView>& nicknameSuggestionTableView() const { return nicknameSuggestionTableView_; }
    const std::vector<std::string>& nicknameSuggestions() const { return nicknameSuggestions_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& confirmAnimationView() const { return confirmAnimationView_; }
    const std::optional<std::string>& savedNickname() const { return savedNickname_; }
    const std::optional<std::string>& savedAvatarURL() const { return savedAvatarURL_; }
    bool isCommitting() const { return committing_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

    // User actions.
    void clickConfirmButton();
    void skip();
    void tapOnAvatarImageView();
    // The photo the picker handed back (null: nothing changes).
    void didPickAvatarImage(const std::shared_ptr<UIImage>& image);
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    void nicknameTextFieldDidBeginEditing(const NSNotification& notification);
    void nicknameTextFieldDidChange(const NSNotification& notification);

    // Steps.
    void commit();
    void commitAvatar();
    void finishUploadAvatarWithURL(const std::string& url);
    void finish();
    void refreshNicknameSuggestionTableView(std::vector<std::string> suggestions);
    void updateConfirmButtonState();
    void dismissKeyboard();
    void removeConfirmAnimationViewAnimated(bool animated);

    // Upload.
    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;

    // Suggestion list.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void createConfirmAnimationView();
    // Back to editing after a failure: the spinner goes, the commit ends.
    void failCommit();
    void showErrorHUD(const std::string& message);
    void postLoginNotification(const std::shared_ptr<ZUNUserInfoModel>& profile, bool withAccount);
    void runFinishBlockOnce();

    std::shared_ptr<UIImage> avatarImage_;
    bool useDefaultAvarta_ = true;
    std::shared_ptr<QWDSFilePickerTask> uploadImageTask_;
    std::shared_ptr<ZUNKeyboardAvoidingScrollView> scrollView_;
    std::shared_ptr<ZUNAvatarImageView> avatarImageView_;
    std::shared_ptr<ZUNTextField> nicknameTextField_;
    std::shared_ptr<UILabel> nicknameErrorLabel_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<UITableView> nicknameSuggestionTableView_;
    std::vector<std::string> nicknameSuggestions_;
    std::shared_ptr<ZUNSpinningAnimationView> confirmAnimationView_;
    std::optional<std::string> savedNickname_;
    std::optional<std::string> savedAvatarURL_;
    bool committing_ = false;
    bool finished_ = false;
};
