#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"

class NSAttributedString;
class UIButton;
class ZUNUserInfoAvatarChanger;

// "请完善以下信息": what finding friends needs and the profile lacks (a custom
// avatar, a custom nickname, a gender), each fixed in place, with "开始求交往"
// (enabled once all three are set), "设置全部信息(非必须)" (the short user info
// page) and "退出". The rows are chosen once, when the page is set up; the
// button follows the profile live. Main thread only.
class ZUNUserInfoCompletionViewController : public ZUNUIViewController,
                                            public UITableViewDataSource,
                                            public UITableViewDelegate {
public:
    enum class Row { Avatar, Nickname, Gender };

    ZUNUserInfoCompletionViewController();
    ~ZUNUserInfoCompletionViewController() override;
    // "ZUNUserInfoCompletionViewController" in the screen registry (no arguments).
    static void registerScreen();

    std::function<void()> findFriendBlock;
    std::function<void()> quitBlock;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& settingButton() const { return settingButton_; }
    const std::shared_ptr<UIButton>& friendButton() const { return friendButton_; }
    const std::shared_ptr<UIButton>& quitButton() const { return quitButton_; }
    const std::shared_ptr<ZUNUserInfoAvatarChanger>& avatarChanger() const { return avatarChanger_; }
    // The rows, chosen once from the profile.
    const std::vector<Row>& dataSource();

    void viewDidLoad() override;
    std::uint8_t preferredNavigationBarStyle() const override;

    void wantToChangeAvatar();
    void wantToSetGender();
    void actionForGenderType(std::int64_t type);
    void wantToChangeNickname();
    // Enabled exactly with a custom avatar, a custom nickname and a gender.
    void updateFriendButton();

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<NSAttributedString> titleForRow(const char* prefix) const;

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> settingButton_;
    std::shared_ptr<UIButton> friendButton_;
    std::shared_ptr<UIButton> quitButton_;
    std::shared_ptr<ZUNUserInfoAvatarChanger> avatarChanger_;
    std::vector<Row> dataSource_;
    bool dataSourceBuilt_ = false;
};
