#pragma once
// The page of one PRXE line-up ("配将详情"): the line-up's full card without
// its bar, the attribute bonuses of its generals, the big like button beside
// the bookmark button, then the line-up's comments. Share in the navigation
// bar, and delete for the line-up's author. A general or tactic of the
// formation opens its page. Opened from a list it shows a copy of the list's
// record at once; opened by the entry "lineup_g10_detail" ({"lineup_id",
// "game_code"}) it fetches the record. While visible the page offers
// screenshots for sharing.
//
// Delete asks first, then waits for the server: only an accepted delete
// posts "ZUNPRXEDeletLineup" ({"lineupID"}), which the lists follow, and
// leaves the page; a refused one says so and changes nothing.
// Main thread only; answers and blocks hold the page weakly.

#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/Lineup/ZUNLineupDetailViewController.h"

class UITableViewCell;
class UIView;
class ZUNBookmarkButton;
class ZUNCycleLikeButton;
class ZUNDetailOfAttributeView;
class ZUNPRXEGCStyleSheet;
class ZUNPRXELineupTableViewCell;
class ZUNScreenShotManager;

class ZUNPRXELineupDetailViewController : public ZUNLineupDetailViewController {
public:
    static constexpr const char* kScreenName = "ZUNPRXELineupDetailViewController";
    static constexpr const char* kTitle = "配将详情";
    static constexpr const char* kDeletedTitle = "很抱歉，配将已被删除";
    static constexpr const char* kDeleteNotification = "ZUNPRXEDeletLineup";
    static constexpr const char* kDeleteMessage = "删除后所有评论和点赞数据清空，\n确认删除？";
    static constexpr const char* kBonusTitle = "属性加成详情";
    static constexpr const char* kTacticTitle = "战法详情";

    explicit ZUNPRXELineupDetailViewController(bool scrollToComment = false);
    ~ZUNPRXELineupDetailViewController() override;
    static std::shared_ptr<ZUNPRXELineupDetailViewController> initWithScrollToComment(bool scrollToComment);
    // Registers "ZUNPRXELineupDetailViewController" (arguments: the entry's
    // parameters, "lineup_id" and "game_code").
    static void registerScreen();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // GET "/lineups/<game code>/<line-up id>": the answer is the record; HTTP
    // 404 shows "很抱歉，配将已被删除", any other failure the failed look.
    void queryData() override;
    // A copy of the record (its layout redone with the page's fonts), then
    // the header: card, bonuses, like and bookmark; the bar buttons again.
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    // Reloads the table of a PRXE line-up list; anything else: nothing.
    void refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) override;

    // Share alone, or share and delete when the current user wrote the line-up.
    void setupRightBarItems();
    void setupScreenShotManager();
    void shareAction();
    // The confirmation; "删除" sends the delete.
    void deleteAction();
    // Sends the delete and acts on the answer (see above).
    void deleteLineup();
    // The slot at a formation position: a general (positions 1, 5, 9) or a
    // tactic; nothing when no slot holds it.
    void showDetail(const Json& lineup, long index);
    void showDetailOfHeroWithId(const Json& heroId, const std::string& name);
    void showDetailOfSkillWithId(const Json& skillId);

    bool scrollToComment() const { return scrollToComment_; }
    ZUNPRXEGCStyleSheet* prxeCss() const { return css_; }
    const std::shared_ptr<ZUNScreenShotManager>& screenshotManager() const { return screenshotManager_; }
    const std::shared_ptr<ZUNCycleLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNBookmarkButton>& bookmarkButton() const { return bookmarkButton_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNPRXELineupTableViewCell>& headerCell() const { return headerCell_; }
    const std::shared_ptr<ZUNDetailOfAttributeView>& attributeView() const { return attributeView_; }

private:
    std::shared_ptr<ZUNDetailOfAttributeView> addDetailOfAttributeToView(const std::shared_ptr<UIView>& view,
                                                                         const std::shared_ptr<UIView>& preview);
    void setupBookmarkAndLikeButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model,
                                             const std::shared_ptr<UIView>& headerView,
                                             const std::shared_ptr<UIView>& preview);
    void bookmarkButtonAction();

    bool scrollToComment_ = false;
    bool deleting_ = false;
    ZUNPRXEGCStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNScreenShotManager> screenshotManager_;
    std::shared_ptr<ZUNCycleLikeButton> likeButton_;
    std::shared_ptr<ZUNBookmarkButton> bookmarkButton_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<ZUNPRXELineupTableViewCell> headerCell_;
    std::shared_ptr<ZUNDetailOfAttributeView> attributeView_;
    std::shared_ptr<void> loginObserver_;
};
