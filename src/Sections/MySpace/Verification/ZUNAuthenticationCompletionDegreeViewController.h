#pragma once
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class NSNotification;
class UILabel;
class ZUNBottomView;
class ZUNUserInfoAvatarChanger;

// "我的资料完善度": the four parts of the profile real-person verification needs
// (a custom avatar, a nickname, a gender, at least six album photos), each
// with its value and filled in from its row, the completion as a counting
// percentage in the navigation bar, and the verification bar whose button
// applies once the profile is complete (enabled only then, and not while the
// application waits for review). Rows redraw from the profile listener; the
// album row also follows the album's upload notifications.
// The album comes through the profile pages' album services (its row, its
// count and its screen); without them the album counts 0.
// Main thread only; callbacks hold the page weakly.
class ZUNAuthenticationCompletionDegreeViewController : public ZUNUITableViewController {
public:
    static constexpr const char* kScreenName = "ZUNAuthenticationCompletionDegreeViewController";
    static constexpr const char* kCellTypeAvatar = "ZUNMySpaceUserInfoTableViewCellTypeAvatar";
    static constexpr const char* kCellTypeNickname = "ZUNMySpaceUserInfoTableViewCellTypeNickname";
    static constexpr const char* kCellTypeGender = "ZUNMySpaceUserInfoTableViewCellTypeGender";
    static constexpr const char* kCellTypeAlbum = "ZUNMySpaceUserInfoTableViewCellTypeAlbum";
    static constexpr const char* kAlbumUploadStateNotification = "ZUNUserInfoAlbumNotificationUploadState";

    // By name, no arguments.
    static void registerScreen();

    ZUNAuthenticationCompletionDegreeViewController();
    ~ZUNAuthenticationCompletionDegreeViewController() override;

    const std::shared_ptr<ZUNBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNUserInfoAvatarChanger>& avatarChanger() const { return avatarChanger_; }

    static std::vector<std::string> cellTypeArray();
    static std::string cellTypeForIndexPath(NSIndexPath indexPath);
    static std::string cellTextForCellType(const std::string& cellType);
    // round(completion × 100), halves away from zero.
    static long percentOfCompletion();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void updateInformationPerfectDegree();
    void updateState();
    void wantToChangeAvatar();
    void wantToSetGender();
    void actionForGenderType(std::int64_t type);
    void wantToShowAlbum();
    void updateAlbum();

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void createTitleView();
    void setupFooterView();
    void updateButtonEnabled(bool afterProfileChange);
    static long countOfAlbumItem();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNBottomView> bottomView_;
    std::shared_ptr<ZUNUserInfoAvatarChanger> avatarChanger_;
};
