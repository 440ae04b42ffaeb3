#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class NSAttributedString;
class NSNotification;
class UILabel;
class ZUNBaseGameModel;
class ZUNRegion;
class ZUNUserInfoAvatarChanger;

// The logged-in user's own profile: type 1, the full page (account, avatar,
// nickname, gender, region, album, voice, manifesto, liked games, homepage,
// logout); type 0, the short page friend finding needs (avatar, nickname and
// gender starred, region, manifesto, liked games). The title counts the
// profile's completion up. Every edit is saved on the server and the profile
// refreshed; the page redraws from the refreshed record. Main thread only.
class ZUNUserInfoTableViewController : public ZUNUITableViewController {
public:
    static constexpr const char* kCellTypePassmere = "ZUNMySpaceUserInfoTableViewCellTypePassmere";
    static constexpr const char* kCellTypeAvatar = "ZUNMySpaceUserInfoTableViewCellTypeAvatar";
    static constexpr const char* kCellTypeNickname = "ZUNMySpaceUserInfoTableViewCellTypeNickname";
    static constexpr const char* kCellTypeGender = "ZUNMySpaceUserInfoTableViewCellTypeGender";
    static constexpr const char* kCellTypeArea = "ZUNMySpaceUserInfoTableViewCellTypeArea";
    static constexpr const char* kCellTypeShowAlbum = "ZUNMySpaceUserInfoTableViewCellTypeShowAlbum";
    static constexpr const char* kCellTypeShowVoice = "ZUNMySpaceUserInfoTableViewCellTypeShowVoice";
    static constexpr const char* kCellFriendManifesto = "ZUNMySpaceUserInfoTableViewCellFriendManifesto";
    static constexpr const char* kCellTypeLikedGame = "ZUNMySpaceUserInfoTableViewCellTypeLikedGame";
    static constexpr const char* kCellTypeMyHomepage = "ZUNMySpaceUserInfoTableViewCellTypeMyHomepage";
    static constexpr const char* kCellTypeLogout = "ZUNMySpaceUserInfoTableViewCellTypeLogout";
    static constexpr int kTallAlbumRowLimit = 6;

    static std::shared_ptr<ZUNUserInfoTableViewController> initWithEntranceType(std::int64_t type);
    explicit ZUNUserInfoTableViewController(std::int64_t type);
    ~ZUNUserInfoTableViewController() override;
    // "ZUNUserInfoTableViewController" in the screen registry, with
    // {"entranceType": 0 or 1}.
    static void registerScreen();

    std::int64_t type() const { return type_; }
    const std::vector<std::shared_ptr<ZUNBaseGameModel>>& games() const { return games_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNUserInfoAvatarChanger>& avatarChanger() const { return avatarChanger_; }

    std::vector<std::vector<std::string>> cellTypeArray() const;
    std::optional<std::string> cellTypeForIndexPath(NSIndexPath indexPath) const;
    static std::string cellTextForCellType(const std::string& cellType);
    static std::shared_ptr<NSAttributedString> attributeStringForPrefix(const std::string& prefix,
                                                                        const std::string& suffix);
    long countOfAlbumItem() const;

    void wantToChangeAvatar();
    void wantToSetGender();
    void actionForGenderType(std::int64_t type);
    void wantToChangeArea(NSIndexPath indexPath);
    void wantToShowAlbum();
    void updateAlbum();
    void wantToSetLikedGames();
    void wantToLogout();
    void logout();
    void updateInformationPerfectDegree();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
    bool shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void createTitleView();
    void loadGames();
    void albumStateChanged(const NSNotification& notification);
    std::string completionText(long percent) const;

    std::int64_t type_;
    std::vector<std::shared_ptr<ZUNBaseGameModel>> games_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNUserInfoAvatarChanger> avatarChanger_;
};
