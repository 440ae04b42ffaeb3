#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"

class UILabel;
class ZUNGameRoleView;
class ZUNLoadingView;
class ZUNOtherHomepageGameInfo;
class ZUNOthersHomepageMoreRoleViewController;

// The row of one game: its role cards over the whole row. Every reuse gets a
// fresh role view, so the cards start in their initial order again.
class ZUNOtherGameHomepageViewCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "ZUNOtherGameHomepageViewCell";
    ZUNOtherGameHomepageViewCell();
    const std::shared_ptr<ZUNGameRoleView>& gameRoleView() const { return gameRoleView_; }
    void updateGameInfo(const ZUNOtherHomepageGameInfo& game);
    void prepareForReuse() override;

private:
    void setup();
    std::shared_ptr<ZUNGameRoleView> gameRoleView_;
};

// The title above a game's cards: the game's name, centred.
class ZUNOtherHomepageSectionHeaderView : public UIView {
public:
    ZUNOtherHomepageSectionHeaderView();
    const std::shared_ptr<UILabel>& gameLabel() const { return gameLabel_; }
    void setTitle(const std::string& title);

private:
    std::shared_ptr<UILabel> gameLabel_;
};

// The games tab (0) of a homepage: one section per game of the record that
// has roles (record order), titled with the game's name, holding the game's
// role cards; none while the owner hides the roles. The more card of a game
// with more than three roles opens the all-roles pop-up, and a firm press on
// it previews the pop-up without its close button. The header shows the
// common-games diagram with both avatars: animated on the first visit to the
// owner's homepage, at once on later ones. A record without games shows
// "<pronoun>还没玩任何游戏" under the header.
//
// Main thread only.
class ZUNOthersGameHomepageViewController : public ZUNOtherHomepageTabViewController,
                                            public UIViewControllerPreviewingDelegate {
public:
    static std::shared_ptr<ZUNOthersGameHomepageViewController> initWithData(
        std::shared_ptr<ZUNOtherHomepageGame> data);
    explicit ZUNOthersGameHomepageViewController(PassKey<ZUNOthersGameHomepageViewController>);

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    // The record's games with at least one role, in the record's order.
    std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> allContainRolesGames() const;
    void showMoreRoles(NSIndexPath indexPath);
    void updateHeaderView();
    // Design-unit section spacing: above the title, and below the cards.
    CGFloat sectionTopInset() const;
    CGFloat sectionBottomInset() const;

    void refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, NSInteger section) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override;

    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

private:
    std::shared_ptr<ZUNLoadingView> loadingView_;
    // One registration per row, replaced when the row gets a new role view.
    std::vector<std::pair<std::weak_ptr<UITableViewCell>, std::shared_ptr<UIViewControllerPreviewing>>> previews_;
};
