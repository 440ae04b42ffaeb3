#pragma once
// The shared base of the game tools' line-up detail pages: the line-up's
// comment area filling the page, the record, and the large round like button
// with its like flow. A subclass loads the record when the page was opened by
// an entry (queryData), builds the header around the record (setModel) and
// refreshes the list that opened the page (refreshSubViewForSubVC).
//
// Opened from a list, the page is handed the list's own record object (not a
// copy), so like changes made here show in the list. Opened from an entry
// ({"lineup_id", "game_code"}), it shows its loading view and queries. Main
// thread only; answers and login handlers hold the page weakly.

#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"

class UIView;
class ZUNCommentViewController;
class ZUNCycleLikeButton;
class ZUNKDLWLineupStyleSheet;
class ZUNLikeButton;
class ZUNLineupModel;

class ZUNLineupDetailViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    ZUNLineupDetailViewController();
    ~ZUNLineupDetailViewController() override;
    // "lineup_id" into lineupId and "game_code" into gameCode (texts; other
    // values are ignored).
    void applyEntryParams(const Json& params);

    ZUNKDLWLineupStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNLineupModel>& model() const { return model_; }
    // Stores the very record; computes its layout for the page's width when it
    // has none; binds the comment area to its id with the type "lineup".
    // Subclasses call the base first, then build their header.
    virtual void setModel(const std::shared_ptr<ZUNLineupModel>& model);
    std::shared_ptr<UIViewController> refreshTableOnVC() const { return refreshTableOnVC_.lock(); }
    void setRefreshTableOnVC(const std::shared_ptr<UIViewController>& controller) { refreshTableOnVC_ = controller; }
    const std::shared_ptr<ZUNCommentViewController>& commentVC() const { return commentVC_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::string& lineupId() const { return lineupId_; }
    void setLineupId(std::string lineupId) { lineupId_ = std::move(lineupId); }
    const std::string& gameCode() const { return gameCode_; }
    void setGameCode(std::string gameCode) { gameCode_ = std::move(gameCode); }
    // The large like button the page placed (none before addLikeButtonToView).
    const std::shared_ptr<ZUNCycleLikeButton>& cycleLikeButton() const { return cycleLikeButton_; }

    void viewDidLoad() override;
    // css, and the comment area as a child filling the page.
    void setup();

    // Hooks. Base: nothing.
    virtual void queryData() {}
    // What the tools' queryData does: asks the server for the line-up of
    // lineupId in gameCode and shows it. An answer the parser makes no record
    // of is a failure, not an empty page; a 404 shows deletedTitle as the
    // empty state; any other failure the failed state.
    void queryDataParsedBy(std::function<std::shared_ptr<ZUNLineupModel>(const Json&)> parse, std::string deletedTitle);
    virtual void refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller);

    // A new large like button for the record (enabled while it is likeable).
    std::shared_ptr<ZUNCycleLikeButton> configLikeButton();
    // Adds the large like button to the container, centred: its top
    // lengthOfVerticalSpacing2 under the preview's bottom, or without preview
    // its bottom likeButtonBottomMargin above the container's.
    void addLikeButtonToView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& preview);
    // Login check, then likeButtonAction (a cancelled login resets the button).
    void addButtonClickAction(const std::shared_ptr<ZUNLikeButton>& button);
    // The record changes only when the button goes ahead (offline it refuses
    // and resets, and the record and the opener stay as they were); then the
    // opener refreshes. Accepted: ZUNLikeNotification with this button.
    // Refused: button and record go back, "like device limit reached" leaves
    // both not likeable, and the opener refreshes again.
    void likeButtonAction(const std::shared_ptr<ZUNLikeButton>& button);

private:
    ZUNKDLWLineupStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNLineupModel> model_;
    std::weak_ptr<UIViewController> refreshTableOnVC_;
    std::shared_ptr<ZUNCommentViewController> commentVC_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNCycleLikeButton> cycleLikeButton_;
    std::string lineupId_;
    std::string gameCode_;
};
