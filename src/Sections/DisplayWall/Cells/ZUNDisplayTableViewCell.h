#pragma once
// The row of every list of wall photos: the sender's header with the publish
// time, the photo, an expandable description and a row of three buttons
// (comment, like, share). The same row shows a photo of the user's that is
// still being sent (a white veil, a spinner and a progress bar driven by time,
// since sending reports no progress) or whose sending failed (the veil with a
// resend and a delete button). The cell decides nothing: every tap goes to a
// callback its owner sets, and the owner wires the resend and delete buttons.
//
// The heights of a row come from the photo's frame model (cellFrame); the
// fixed parts here add up to the style sheet's other-part heights.
//
// Reuse: the progress steps of the photo shown before, and the finishing
// step waiting on them, end when the cell is reused; they never move the bar
// of the next photo.
//
// A firm press on the photo previews its page; the preview's like, comment and
// share actions come back to the cell as its peek source and go to the same
// callbacks as its buttons. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Shared/Media/ViewController/ZUNAlbumOperationBar.h"

class UIActivityIndicatorView;
class UIButton;
class UIProgressView;
class UITableView;
class UIView;
class UIViewController;
class ZUNActionButton;
class ZUNCommentButton;
class ZUNDisplayModel;
class ZUNDisplayWallStyleSheet;
class ZUNExpandableLabelView;
class ZUNLikeButton;
class ZUNTouchableImageView;
class ZUNUserHeaderControl;

class ZUNDisplayTableViewCell : public UITableViewCell, public ZUNAlbumPeekSource {
public:
    static constexpr const char* kReuseIdentifier = "ZUNDisplayTableViewCell";

    using Block = std::function<void()>;

    // A cell built the way its layout loads it (awakeFromNib).
    static std::shared_ptr<ZUNDisplayTableViewCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    // Registers the cell under its class name.
    static void registerIn(UITableView& table);
    ZUNDisplayTableViewCell(PassKey<ZUNDisplayTableViewCell>, UITableViewCellStyle style,
                            std::optional<std::string> reuseIdentifier);
    ~ZUNDisplayTableViewCell() override;

    void awakeFromNib();
    void prepareForReuse() override;
    void layoutSubviews() override;

    // Views.
    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<ZUNTouchableImageView>& mainImageView() const { return mainImageView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& userHeaderControl() const { return userHeaderControl_; }
    const std::shared_ptr<UIView>& lineView() const { return lineView_; }
    const std::shared_ptr<UIView>& sendAndCancelView() const { return sendAndCancelView_; }
    const std::shared_ptr<UIButton>& resendButton() const { return resendButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<UIProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<ZUNCommentButton>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ZUNLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNActionButton>& shareButton() const { return shareButton_; }
    const std::shared_ptr<UIView>& firstButtonDividerView() const { return firstButtonDividerView_; }
    const std::shared_ptr<UIView>& secondButtonDividerView() const { return secondButtonDividerView_; }
    const std::shared_ptr<UIView>& maskView() const { return maskView_; }

    // The margin above the card (the layout's vertical margin constraints):
    // the wall style sheet's displayCellMarginVertical until an owner sets
    // another (the user's uploads set 0: their rows are that much shorter).
    CGFloat cellMarginVertical() const { return cellMarginVertical_; }
    void setCellMarginVertical(CGFloat margin);

    const std::shared_ptr<ZUNDisplayModel>& model() const { return model_; }
    std::uint64_t row() const { return row_; }
    void setRow(std::uint64_t row) { row_ = row; }
    std::shared_ptr<UIViewController> belongToVC() const { return belongToVC_.lock(); }
    void setBelongToVC(const std::shared_ptr<UIViewController>& owner) { belongToVC_ = owner; }

    // Simulated progress.
    bool isProgressing() const { return isProgressing_; }
    double firstSectionTime() const { return firstSectionTime_; }
    double secondSectionTime() const { return secondSectionTime_; }
    double pauseTime() const { return pauseTime_; }
    double firstSectionProgress() const { return firstSectionProgress_; }
    const Block& progressFinishBlock() const { return progressFinishBlock_; }

    // Callbacks of the owner (unset: the tap does nothing).
    std::function<void(const std::shared_ptr<ZUNDisplayTableViewCell>&)> cellExpandBlock;
    std::function<void(std::uint64_t row)> showPictureDetailBlock;
    std::function<void(const std::shared_ptr<ZUNActionButton>&)> shareBlock;
    Block likeBlock;
    Block commentBlock;
    Block touchUserHeaderBlock;
    Block refreshFinishBlock;

    // Shows the photo by its send state: 0 published; 1 being sent (veil,
    // spinner, progress from 0); 2 failed (veil, resend and delete); any
    // other value leaves those views as they are.
    void setSelfView(const std::shared_ptr<ZUNDisplayModel>& model);
    // After the photo's state changed: 0 runs the bar to the end first, then
    // shows the published photo and calls refreshFinishBlock; 1 as when shown
    // being sent; 2 shows the failure once the first section has ended.
    void refreshWhenSuccessOrFail(const std::shared_ptr<ZUNDisplayModel>& model);

    void setupProgressParameters();
    void startProgress();
    void updateProgressTo(double target, double time);
    void updateOnePercent(double interval, double target);
    void continueProgressInTime(double time);

    // The preview's actions (ZUNAlbumPeekSource): the photo's wall and
    // address, and the like, comment and share callbacks.
    std::optional<std::string> peekWallName() const override;
    std::optional<std::string> peekPicturePath() const override;
    void peekLike() override;
    void peekComment() override;
    void peekShare() override;

    // Actions.
    void likeButtonClickAction();
    void shareButtonClickAction();
    void touchUserHeaderControl();
    void pictureTapAction();

private:
    void showSending();
    void showFailed();
    void showPublished();

    ZUNDisplayWallStyleSheet* css_ = nullptr;
    CGFloat cellMarginVertical_ = 0;
    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<ZUNTouchableImageView> mainImageView_;
    std::shared_ptr<ZUNUserHeaderControl> userHeaderControl_;
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<UIView> sendAndCancelView_;
    std::shared_ptr<UIButton> resendButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicator_;
    std::shared_ptr<UIProgressView> progressView_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<ZUNCommentButton> commentButton_;
    std::shared_ptr<ZUNLikeButton> likeButton_;
    std::shared_ptr<ZUNActionButton> shareButton_;
    std::shared_ptr<UIView> firstButtonDividerView_;
    std::shared_ptr<UIView> secondButtonDividerView_;
    std::shared_ptr<UIView> maskView_;

    std::shared_ptr<ZUNDisplayModel> model_;
    std::uint64_t row_ = 0;
    std::weak_ptr<UIViewController> belongToVC_;
    bool isProgressing_ = false;
    double firstSectionTime_ = 0.3;
    double secondSectionTime_ = 0.2;
    double pauseTime_ = 0.5;
    double firstSectionProgress_ = 0.2;
    Block progressFinishBlock_;
    // Scheduled steps carry the generation they were made in; reuse starts a
    // new one, so the steps of the photo shown before do nothing.
    std::uint64_t progressGeneration_ = 0;
};
