#pragma once
// The comment, like and share bar under a line-up in the game tools' lists.
//
// The base owns the like flow (login check, the record changed at once, the
// like button telling the server, the record restored when the server refuses)
// and the share flow, and keeps every bar that shows the same line-up in step
// through ZUNLikeNotification. Which buttons the bar has and what the comment
// button opens belong to the games' subclasses (setupView,
// commentButtonClickAction). The list that owns the cells gives each bar its
// record and itself as owner. Main thread only.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSNotification;
class UIButton;
class UIViewController;
class ZUNActionButton;
class ZUNCommentButton;
class ZUNLikeButton;
class ZUNLineupModel;
class ZUNLoginManager;
class ZUNShareButton;

// Posted on the default centre after a like or unlike of a line-up was
// accepted (by a bar or a detail page). User info: "lineupId" (text), "like"
// (boolean), "count" (integer), "canNotBeLiked" (boolean), all from the record
// after the change. The notification's object is the like button that made
// the change (user info holds no objects), so its own bar can skip it.
inline constexpr const char* ZUNLikeNotification = "ZUNLikeNotification";
inline constexpr const char* ZUNLikeNotificationLineupIdKey = "lineupId";
inline constexpr const char* ZUNLikeNotificationLikeKey = "like";
inline constexpr const char* ZUNLikeNotificationCountKey = "count";
inline constexpr const char* ZUNLikeNotificationCanNotBeLikedKey = "canNotBeLiked";

// The like type of line-ups in "/likes/<type>/<id>" and of their comments.
inline constexpr const char* ZUNLineupObjectType = "lineup";

// A list page of line-ups, as the owner of its rows' bars.
class ZUNLineupViewControllerDelegate {
public:
    virtual ~ZUNLineupViewControllerDelegate() = default;
    // Reloads the row(s) showing that very record.
    virtual void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) = 0;
};

class ZUNLineupOperationView : public UIView {
public:
    // Builds the bar without a record (createViewWithModel(nullptr), then
    // commonSetup). Subclasses have their own factories doing the same.
    static std::shared_ptr<ZUNLineupOperationView> initWithFrame(CGRect frame);
    ZUNLineupOperationView(PassKey<ZUNLineupOperationView>, CGRect frame) : ZUNLineupOperationView(frame) {}
    ~ZUNLineupOperationView() override;

    const std::shared_ptr<ZUNLineupModel>& model() const { return model_; }
    // Stores the record; with one, shows its like state and count (the like
    // button enabled exactly when it is likeable) and its comment count.
    virtual void setModel(const std::shared_ptr<ZUNLineupModel>& model);
    // The owning page: a controller that is also a ZUNLineupViewControllerDelegate
    // (held weakly). It becomes the share button's extra object.
    std::shared_ptr<UIViewController> belongToVC() const { return belongToVC_.lock(); }
    void setBelongToVC(const std::shared_ptr<UIViewController>& controller);

    const std::shared_ptr<ZUNCommentButton>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ZUNLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNShareButton>& shareButton() const { return shareButton_; }
    const std::shared_ptr<UIView>& firstDividerView() const { return firstDividerView_; }
    const std::shared_ptr<UIView>& secondDividerView() const { return secondDividerView_; }
    const std::shared_ptr<ZUNLoginManager>& loginManager() const { return loginManager_; }

    // Hook: opens the line-up with its comments; the comment button passes
    // true, a list's row selection false. Base: nothing.
    virtual void commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll);

    // Actions.
    void likeButtonClickAction(const std::shared_ptr<ZUNLikeButton>& sender);
    // The record changes (liked flips, the count follows) only when the like
    // button goes ahead: offline the button refuses, shows why and resets, and
    // the record stays as it was. Accepted: ZUNLikeNotification. Refused: the
    // record goes back, "like device limit reached" marks it not likeable (any
    // other refusal likeable), and the owner reloads the row.
    void likeButtonDoAction();
    void shareButtonClickAction(const std::shared_ptr<ZUNActionButton>& sender);
    // Another bar's or page's accepted like of this bar's line-up: the record
    // and the like button take its values (the enabled state is left alone).
    void likeObserverAction(const NSNotification& notification);

protected:
    // For the subclasses, whose factories finish the set-up.
    explicit ZUNLineupOperationView(CGRect frame);
    // The set-up every factory runs on a new bar: createViewWithModel(nullptr),
    // then commonSetup.
    void build();
    void createViewWithModel(const std::shared_ptr<ZUNLineupModel>& model);
    // Registers for ZUNLikeNotification and sets the share service up.
    void commonSetup();
    // Hook run while the bar is built; the subclass makes its buttons here.
    virtual void setupView(const std::shared_ptr<ZUNLineupModel>& model);

    // Building blocks: each makes its button, adds it and pins it to its
    // third of the bar (comment | like | share between the two dividers).
    void createCommentButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);
    void createLikeButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);
    void createShareButton();
    void createSeperatorLineViews();
    void setupLikeButtonWithLiked(bool liked, std::int64_t likeCount);
    void setupCommentButtonWithCommentCount(std::int64_t commentCount);

private:
    std::shared_ptr<ZUNLineupModel> model_;
    std::shared_ptr<ZUNCommentButton> commentButton_;
    std::shared_ptr<ZUNLikeButton> likeButton_;
    std::shared_ptr<ZUNShareButton> shareButton_;
    std::shared_ptr<UIView> firstDividerView_;
    std::shared_ptr<UIView> secondDividerView_;
    std::weak_ptr<UIViewController> belongToVC_;
    std::shared_ptr<ZUNLoginManager> loginManager_;
};
