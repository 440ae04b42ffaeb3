#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailGridView;
class UIButton;
class UIControl;
class UIImageView;

// The user centre: the dialog a game opens for its logged-in player
// (CorvaneCoinrailManager::presentUserManagementDialogFromViewController).
// A header with the avatar, nickname, account name and points grade; a tip
// asking a guest to bind a real account; the entries (recharge, forum,
// binding, leaving the guest account, account management) as a table in
// portrait and a grid of four columns in landscape on a phone. The entries
// and the layout are rebuilt at every appearance.
//
// Entries ("type"): "deposit" (mail and mobile accounts, payment enabled, the
// deposit module usable or under maintenance), "forum" (the forum module
// usable or under maintenance), "bind" (guests, portrait layout), "change"
// (guests), "mobile_manager" (mobile accounts). An entry under maintenance
// ("enabled" 1) shows its reason and does nothing but clear its red dot.
//
// Actions: web entries open the user-centre web page with the SDK server's
// outgoing URL of their kind (prefetched when the screen appears, each used
// once); "deposit" opens the recharge screens (a mobile account needs a
// password and a security e-mail first: the flows of status 3 are presented
// over the dimmed screen, and "BeginRecharge" at their end opens the
// recharge); "mobile_manager" the account management screen; "bind" the
// guest binding dialog; "change" and "切换帐号" switch the account; the back
// button closes the dialog (the host hears userDialogDidFinish).
//
// Parameters from the registry: "isGuestUser". Layout:
// "CorvaneCoinrailMavenViewController" or "…-landscape".
//
// Main thread only; the login model's answers arrive on the main queue.
class CorvaneCoinrailMavenViewController : public CorvaneCoinrailBaseViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate {
public:
    bool isGuestUser = false;
    std::vector<Json> entrys;
    std::string guestBindTip;
    std::shared_ptr<UIView> coverView;

    // The header's data.
    std::optional<std::string> avatar, nickname, avatarSettingUrl, gradeImageURLString;
    long long points = 0;
    std::shared_ptr<UILabel> accountHudLabel, nicknameHudLabel;

    // The views the layout holds.
    std::shared_ptr<UILabel> guestTipLabel;
    std::shared_ptr<UIView> mavenWrapperView, noEntrymavenWrapperView;
    std::shared_ptr<UILabel> accountLabel, noEntryAccountLabel;
    std::shared_ptr<UITableView> manageTableView;       // portrait layout
    std::shared_ptr<CorvaneCoinrailGridView> gridView;  // landscape layout
    std::shared_ptr<UIButton> accountButton;            // landscape layout
    std::shared_ptr<UIImageView> avatarImageView, noEntryAvatarImageView;
    std::shared_ptr<UILabel> nickNameLabel, noEntryNickNameLabel;
    std::shared_ptr<UIImageView> gradeImageView, noEntryGradeImageView;
    std::shared_ptr<UIControl> gradeImageAreaView, noEntryGradeImageAreaView;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The screen (CorvaneCoinrailMavenViewController.cpp).
    void initEntryInfo();
    void setupViews();
    void setupNavBar();
    void setupViewsInPotrait();
    void setupViewsInLandscape();
    void setupTableView();
    void setupGridView();
    void handleGridView(long tag);
    // Whether the portrait layout applies: the status bar portrait or upside
    // down, or the device a pad.
    static bool usesPortraitLayout();
    // The grid's cells of the latest layout and their red dots, in entry order.
    const std::vector<std::shared_ptr<UIView>>& gridCells() const { return gridCells_; }
    const std::vector<std::shared_ptr<UIView>>& gridNewsDots() const { return gridNewsDots_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 48; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // The header (CorvaneCoinrailMavenViewController+Header.cpp).
    void prepareHeader();
    void fetchMavenData();
    void setupAvatar();
    void setupNoEntryAvatar();
    void setupJifenView();
    void placeGradeImageView();
    void placeNoEntryGradeImageView();
    void handleJifenPress();
    void handleMavenMaintainPress();
    void handleAvatarSettingPress();
    void handleAccountLablePress();
    void handleNicknameLablePress();
    void dismissLable(const std::shared_ptr<UILabel>& label);
    void renderAccountHud();
    void renderNicknameHud();

    // The actions (CorvaneCoinrailMavenViewController+Actions.cpp).
    void ActionForType(const std::string& type);
    void recordMvnxEntryWithType(const std::string& type);
    static std::optional<std::string> urlKindForEntry(const std::string& type);
    static std::optional<std::string> webviewTitleForEntry(const std::string& type);
    static std::optional<std::string> buttonCodeForEntry(const std::string& type);
    void loadURLFromServerWithURLKind(const std::optional<std::string>& kind,
                                      std::function<void(const std::string&)> success);
    void fetchURLFromServerWithURLKind(const std::optional<std::string>& kind,
                                       std::function<void(const std::string&)> success);
    void fetchUrls();
    void cancelAndDismiss();
    void accountButtonPressed();
    void mavenPressed();
    void gotoBindViewController();
    void changeUser();
    void gotoRechargeViewController();
    void handleNotification();
    void handleNotification1();

private:
    void entryTapped(size_t index, UITableView* table, std::optional<NSIndexPath> indexPath);
    void showCoverThen(std::function<void()> present);
    void buildViews();
    void openWebEntry(const std::string& type);
    std::shared_ptr<UILabel> makeFloatingLabel(const std::shared_ptr<UILabel>& truncated);
    void styleFloatingLabel(const std::shared_ptr<UILabel>& floating, const std::string& text);
    void showFloatingLabel(const std::shared_ptr<UILabel>& floating);

    std::vector<std::shared_ptr<UIView>> gridCells_, gridNewsDots_;
    bool nicknameTruncated_ = false;
    bool accountTruncated_ = false;
    int gradeAction_ = 0;  // 0 none, 1 the points page, 2 the maintenance alert
    int noEntryGradeAction_ = 0;
};
