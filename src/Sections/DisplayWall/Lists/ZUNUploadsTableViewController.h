#pragma once
// The base of the lists of wall photos (a wall's photos, the user's uploads):
// row models with their heights measured once, expanding a long description,
// opening a photo in the photo browser, like, comment and share, and the
// confirmation sheet for deleting one's own photo. Subclasses load the rows
// (sendRequest, getMoreDisplays) and place them (wallInSection).
//
// The operated photo is the one the last tap, like or comment acted on; the
// host screen reads idForOperation, activityIdForOperation and
// indexForOperation to delete it. Setting idForOperation also moves
// indexForOperation to the first row of that identifier (it stays when none
// has it).
//
// Likes change the model at once and undo a change the server refuses. A like
// the button does not send (offline, or a photo without an identifier, such
// as one still being sent) leaves the model as it was.
//
// Photos the user sends show before the server has them: pending rows (the
// models of sendingPhotos, the same objects as their rows) in state 1 while
// being sent and 2 once sending failed. Every open list observes the send
// announcements and updates its own pending models: a confirmed photo takes
// the server's identifier, picture and share data, leaves sendingPhotos and
// counts in startCount; a failed one offers resend and drop. The stored
// uploads and the upload badge belong to the uploads store, whose one handler
// removes a confirmed photo's row once however many lists are open. The
// subclasses redraw through actionsAfterSendSuccess, actionsAfterSendFail and
// cancelActions. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallPendingPhotos.h"

class UIButton;
class ZUNActionButton;
class ZUNCommentViewController;
class ZUNDisplayModel;
class ZUNDisplayTableViewCell;
class ZUNDisplayWallStyleSheet;
class ZUNLikeButton;
class ZUNWebImageModelPhotoBrowserViewController;

class ZUNUploadsTableViewController : public ZUNUITableViewController,
                                      public ZUNLoadingViewDelegate,
                                      public UIViewControllerPreviewingDelegate {
public:
    using Model = std::shared_ptr<ZUNDisplayModel>;
    using Models = std::vector<Model>;

    explicit ZUNUploadsTableViewController(UITableViewStyle style = UITableViewStylePlain);
    ~ZUNUploadsTableViewController() override;

    // State.
    const Models& displayArray() const { return displayArray_; }
    const Models& sendingPhotos() const { return sendingPhotos_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    std::int64_t wallInSection() const { return wallInSection_; }
    std::int64_t indexForOperation() const { return indexForOperation_; }
    const std::optional<std::string>& idForOperation() const { return idForOperation_; }
    void setIdForOperation(std::optional<std::string> identifier);
    const std::optional<std::string>& activityIdForOperation() const { return activityIdForOperation_; }
    void setActivityIdForOperation(std::optional<std::string> identifier) {
        activityIdForOperation_ = std::move(identifier);
    }
    void setPropertiesForOperation(const Model& model);
    const std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController>& pvvc() const { return pvvc_; }
    std::int64_t startCount() const { return startCount_; }
    void setStartCount(std::int64_t count) { startCount_ = count; }
    const NSAttributeDictionary& descriptionStringAttributes() const { return descriptionStringAttributes_; }
    ZUNDisplayWallStyleSheet* css() const { return css_; }

    // The host: share sheets show from it and it answers the delete sheet.
    std::shared_ptr<UIViewController> shareVC() const { return shareVC_.lock(); }
    void setShareVC(const std::shared_ptr<UIViewController>& host) { shareVC_ = host; }
    // The screen that opened the list and its models of the same photos:
    // like and comment-count changes are copied to them while it is set.
    std::shared_ptr<UIViewController> originVC() const { return originVC_.lock(); }
    void setOriginVC(const std::shared_ptr<UIViewController>& origin) { originVC_ = origin; }
    const Models& originActivityModels() const { return originActivityModels_; }
    void setOriginActivityModels(Models models) { originActivityModels_ = std::move(models); }

    std::function<void(std::uint64_t row)> toDetailPageBlock;

    // Hooks.
    virtual std::shared_ptr<ZUNLoadingView> createLoadingView();
    virtual void setupData();
    virtual void setupView();
    virtual void sendRequest() {}
    virtual void getMoreDisplays() {}
    virtual void expandDisplayCell(std::uint64_t row);
    virtual Model displayModeForIndex(std::uint64_t index) const;
    virtual void detailBarButtonClickAction();
    // Photos being sent: the subclass redraws the confirmed, the failed and
    // the dropped photo (its former position in displayArray).
    virtual void actionsAfterSendSuccess(const Model&) {}
    virtual void actionsAfterSendFail(const Model&) {}
    virtual void cancelActions(std::uint64_t) {}

    // Pending photos.
    // Observes the send announcements (setupData runs it).
    void addNotificationObserver();
    // A new pending row model of the record in the given send state, its
    // frame measured; the current user's, stamped now (time 0 and no user
    // while nobody is logged in).
    Model modelForSendingPhoto(const ZUNSendingPhotoRecord& record, std::uint64_t status) const;
    void sendPhotoSuccess(const Json& userInfo);
    void sendPhotoFailed(const Json& userInfo);
    // The resend and drop buttons of a failed photo's cell (sender: a
    // control inside a ZUNDisplayTableViewCell).
    void resend(const std::shared_ptr<UIView>& sender);
    void cancel(const std::shared_ptr<UIView>& sender);
    // Ties a pending photo's cell buttons to resend and cancel (once).
    void connectPendingButtons(const std::shared_ptr<ZUNDisplayTableViewCell>& cell);

    // The photo page of a photo (none without one): its user's own photo
    // gets the delete button.
    std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> photoDetailViewControllerForDisplayModel(
        const Model& model);
    // The entry parameters of that page.
    static Json photoDetailParameters(const ZUNDisplayModel& model);
    // Fills the description, the row frame and the display time.
    Model calculateFrameOfTextViewAndCell(const Model& model) const;

    void likeButtonDoAction(const std::shared_ptr<ZUNLikeButton>& button, NSIndexPath indexPath, bool refreshCell);
    void likeWithButton(const std::shared_ptr<ZUNLikeButton>& button, NSIndexPath indexPath, bool shouldRefreshCell,
                        bool shouldRefreshOriginCells);
    void likeButtonClickAction(const std::shared_ptr<ZUNLikeButton>& button);
    void commentButtonClickAction();
    void shareWithShareButton(const std::shared_ptr<ZUNActionButton>& button, std::uint64_t index);
    void updateCommentCount(const ZUNCommentViewController& commentPage);

    // A firm press on a sent photo's picture previews its photo page alone
    // (from system 9.0); pressing on shows it.
    void registerPeek();
    std::shared_ptr<UIViewControllerPreviewing> previewingContext() const { return previewingContext_.lock(); }
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

    // UIKit.
    void viewDidLoad() override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    // The row of a model in displayArray, if it is there.
    std::optional<std::size_t> rowOfModel(const Model& model) const;
    // The photo row for displayArray[row] (subclasses call it for their photo section).
    std::shared_ptr<ZUNDisplayTableViewCell> displayCellForRow(UITableView& tableView, NSIndexPath indexPath);

    ZUNDisplayWallStyleSheet* css_ = nullptr;
    Models displayArray_;
    bool displayArrayMade_ = false;
    Models sendingPhotos_;
    std::weak_ptr<UIViewController> shareVC_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::int64_t wallInSection_ = 0;
    std::int64_t indexForOperation_ = 0;
    std::optional<std::string> idForOperation_;
    std::optional<std::string> activityIdForOperation_;
    std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> pvvc_;
    Models originActivityModels_;
    std::weak_ptr<UIViewController> originVC_;
    std::int64_t startCount_ = 0;
    NSAttributeDictionary descriptionStringAttributes_;
    std::shared_ptr<UIActionSheet> deleteSheet_;
    std::weak_ptr<UIViewControllerPreviewing> previewingContext_;
    std::vector<std::shared_ptr<NSObject>> sendObservers_;

private:
    Model firstSendingPhoto(const std::string& identifier) const;
    void copyToOrigin(const ZUNDisplayModel& model);
};
