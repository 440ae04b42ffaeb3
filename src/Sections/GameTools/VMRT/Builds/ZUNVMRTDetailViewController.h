#pragma once
// The page of one published VMRT build ("搭配详情"): the build's row, in
// full and without its bar, with the whole skill board in its card, heads the
// build's comments; the large round like button and the bookmark button sit
// under it. Opened by the entry "lineup_l10_detail" ({"game_code",
// "lineup_id"}) it fetches the build (HTTP 404 shows "很抱歉，配将已被删除");
// opened from a row it works on a copy of the row's record, reloads the list
// after a like and keeps the row's comment count in step.
//
// Everyone can share the build; its owner can delete it. The items follow
// every change of the login and of the logged-in user's profile, which
// arrives after the login. A deletion is sent
// first and acted on only once the server accepted it: then
// "ZUNVMRTDeletLineup" tells every list and the page closes. A refusal or no
// network says so and changes nothing. Main thread only; answers hold the
// page weakly.

#include <functional>
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/Lineup/ZUNLineupDetailViewController.h"

class UIView;
class ZUNBookmarkButton;
class ZUNCycleLikeButton;
class ZUNPRXEGCStyleSheet;
class ZUNVMRTListModel;
class ZUNVMRTListTableViewCell;
class ZUNVMRTSkillCardStyleViewController;
class ZUNVMRTSkillItemModel;

class ZUNVMRTDetailViewController : public ZUNLineupDetailViewController {
public:
    static constexpr const char* kTitle = "搭配详情";
    static constexpr const char* kDeletedTitle = "很抱歉，配将已被删除";
    static constexpr const char* kDeleteMessage = "删除后所有评论和点赞数据清空，\n确认删除？";
    static constexpr const char* kDeleteFailed = "删除失败";

    static std::shared_ptr<ZUNVMRTDetailViewController> initWithScrollToComment(bool scrollToComment);
    explicit ZUNVMRTDetailViewController(bool scrollToComment = false);
    ~ZUNVMRTDetailViewController() override;
    // Registers "ZUNVMRTDetailViewController" (arguments: the entry's
    // parameters, "lineup_id" and "game_code").
    static void registerScreen();

    bool scrollToComment() const { return scrollToComment_; }
    ZUNPRXEGCStyleSheet* pageCss() const { return css_; }
    const std::shared_ptr<ZUNBookmarkButton>& bookmarkButton() const { return bookmarkButton_; }
    const std::shared_ptr<ZUNCycleLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNVMRTSkillCardStyleViewController>& skillCardStyleVC() const { return skillCardStyleVC_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNVMRTListTableViewCell>& headerCell() const { return headerCell_; }
    std::shared_ptr<ZUNVMRTListModel> buildModel() const;

    void viewDidLoad() override;
    // GET "/lineups/<game code>/<build id>".
    void queryData() override;
    // Works on a copy of the record (its layout recomputed for this page).
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    // Reloads the table of a VMRT build list; anything else: nothing.
    void refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) override;

    // Share for everyone; share and delete for the build's owner.
    void setupRightBarItems();
    void clickSkillIconAction(const std::shared_ptr<ZUNVMRTSkillItemModel>& item, bool isTalentModel);
    void setupBookmarkAndLikeButtonWithModel(const std::shared_ptr<ZUNVMRTListModel>& model,
                                             const std::shared_ptr<UIView>& headerView,
                                             const std::shared_ptr<UIView>& previewView);
    void bookmarkButtonClickAction();
    void shareButtonClickAction();
    // The confirmation, then deleteLineup on "删除".
    void deleteButtonClickAction();
    // DELETE "/lineups/l10/<id>"; on success the notification and the pop.
    void deleteLineup();

private:
    bool scrollToComment_ = false;
    ZUNPRXEGCStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNBookmarkButton> bookmarkButton_;
    std::shared_ptr<ZUNCycleLikeButton> likeButton_;
    std::shared_ptr<ZUNVMRTSkillCardStyleViewController> skillCardStyleVC_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<ZUNVMRTListTableViewCell> headerCell_;
    bool deleting_ = false;
};
