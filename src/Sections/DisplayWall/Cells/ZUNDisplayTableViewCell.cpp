#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"

#include <random>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNTouchableImageView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

constexpr const char* kDisplayCellLikeType = "wall-image";

std::uint64_t displayCellCount(std::int64_t count) {
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

bool displayCellHasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// 0.20 plus a whole number of hundredths from 0 to 39.
double displayCellFirstSectionProgress() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> hundredths(0, 39);
    return 0.20 + hundredths(generator) / 100.0;
}

}  // namespace

std::shared_ptr<ZUNDisplayTableViewCell> ZUNDisplayTableViewCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ZUNDisplayTableViewCell>(PassKey<ZUNDisplayTableViewCell>(),
                                                          UITableViewCellStyleDefault, reuseIdentifier);
    cell->awakeFromNib();
    return cell;
}

void ZUNDisplayTableViewCell::registerIn(UITableView& table) {
    table.registerClass([](const std::string& identifier) { return create(identifier); }, kReuseIdentifier);
}

ZUNDisplayTableViewCell::ZUNDisplayTableViewCell(PassKey<ZUNDisplayTableViewCell>, UITableViewCellStyle style,
                                                 std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNDisplayTableViewCell::~ZUNDisplayTableViewCell() = default;

void ZUNDisplayTableViewCell::awakeFromNib() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    cellMarginVertical_ = css_->displayCellMarginVertical();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setBackgroundColor(css_->colorOfBackground());
    contentView()->setBackgroundColor(css_->colorOfBackground());
    setClipsToBounds(false);

    // The parts the layout holds.
    mainView_ = std::make_shared<UIView>(CGRectZero);
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    contentView()->addSubview(mainView_);
    userHeaderControl_ = std::make_shared<ZUNUserHeaderControl>(CGRectZero);
    mainView_->addSubview(userHeaderControl_);
    mainImageView_ = std::make_shared<ZUNTouchableImageView>(CGRectZero);
    mainView_->addSubview(mainImageView_);
    lineView_ = std::make_shared<UIView>(CGRectZero);
    lineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    mainView_->addSubview(lineView_);
    activityIndicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    mainView_->addSubview(activityIndicator_);
    progressView_ = std::make_shared<UIProgressView>(UIProgressViewStyleDefault);
    sendAndCancelView_ = std::make_shared<UIView>(CGRectZero);
    resendButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    cancelButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    sendAndCancelView_->addSubview(resendButton_);
    sendAndCancelView_->addSubview(cancelButton_);
    mainView_->addSubview(sendAndCancelView_);

    resendButton_->setImage(UIImage::imageNamed("btn_republish"), UIControlStateNormal);
    resendButton_->setImage(UIImage::imageNamed("btn_republish_pressed"), UIControlStateHighlighted);
    cancelButton_->setImage(UIImage::imageNamed("btn_delete"), UIControlStateNormal);
    cancelButton_->setImage(UIImage::imageNamed("btn_delete_pressed"), UIControlStateHighlighted);
    for (const auto& button : {resendButton_, cancelButton_}) {
        button->setTitleColor(css_->colorOfDarkText(), UIControlStateNormal);
        button->setTitleColor(css_->colorOfDarkerText(), UIControlStateHighlighted);
    }

    std::weak_ptr<ZUNDisplayTableViewCell> weak = self<ZUNDisplayTableViewCell>();
    userHeaderControl_->addTarget(nullptr, bindWeak(weak, &ZUNDisplayTableViewCell::touchUserHeaderControl),
                                  UIControlEventTouchUpInside);
    mainImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    mainImageView_->setClipsToBounds(true);
    mainImageView_->setUserInteractionEnabled(true);
    activityIndicator_->startAnimating();

    labelView_ =
        ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, screenWidth - 2 * css_->displayCellMargin(), 100));
    labelView_->label()->setFont(css_->descriptionLabelFont());
    labelView_->label()->setTextColor(css_->colorOfDarkText());
    labelView_->setExpandedChangedBlock([weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock) cell->cellExpandBlock(cell);
    });
    mainView_->addSubview(labelView_);

    firstButtonDividerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 1, 22));
    secondButtonDividerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 1, 22));
    for (const auto& divider : {firstButtonDividerView_, secondButtonDividerView_}) {
        divider->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
        mainView_->addSubview(divider);
    }

    commentButton_ = ZUNCommentButton::initWithStyle(0, 0);
    commentButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->commentBlock) cell->commentBlock();
        },
        UIControlEventTouchUpInside);
    mainView_->addSubview(commentButton_);
    likeButton_ = ZUNLikeButton::initWithStyle(0, 0, false);
    likeButton_->setAnimationContainerView(mainView_);
    likeButton_->addTarget(nullptr, bindWeak(weak, &ZUNDisplayTableViewCell::likeButtonClickAction),
                           UIControlEventTouchUpInside);
    mainView_->addSubview(likeButton_);
    shareButton_ = ZUNActionButton::shareActionButtonWithStyle(0);
    shareButton_->addTarget(nullptr, bindWeak(weak, &ZUNDisplayTableViewCell::shareButtonClickAction),
                            UIControlEventTouchUpInside);
    mainView_->addSubview(shareButton_);

    auto tap =
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weak, &ZUNDisplayTableViewCell::pictureTapAction));
    mainImageView_->addGestureRecognizer(tap);

    progressView_->setProgressTintColor(css_->colorOfBlueTint());
    progressView_->setHidden(true);
    maskView_ = std::make_shared<UIView>(CGRectZero);
    maskView_->setBackgroundColor(css_->colorOfWhiteMask());
    mainView_->addSubview(maskView_);
    maskView_->addSubview(progressView_);
    mainView_->bringSubviewToFront(activityIndicator_);
    mainView_->bringSubviewToFront(sendAndCancelView_);
    setupProgressParameters();
}

void ZUNDisplayTableViewCell::setCellMarginVertical(CGFloat margin) {
    if (margin == cellMarginVertical_) return;
    cellMarginVertical_ = margin;
    setNeedsLayout();
}

void ZUNDisplayTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    // Card: the vertical margin above it, the cell margin at both sides. In
    // the card, from the top: the header, the photo, the description (labelMargin
    // below the photo, at its natural height for its width) and the button row.
    const CGRect bounds = this->bounds();
    const CGFloat margin = css_->displayCellMargin();
    const CGFloat buttonHeight = css_->operationButtonHeight();
    const CGFloat headerHeight = css_->noDescOtherPartHeight() - css_->displayCellMarginVertical() - buttonHeight;
    const CGFloat width = bounds.size.width - 2 * margin;
    const CGFloat height = std::max<CGFloat>(0, bounds.size.height - cellMarginVertical_);
    contentView()->setFrame(bounds);
    mainView_->setFrame(CGRectMake(margin, cellMarginVertical_, width, height));
    userHeaderControl_->setFrame(CGRectMake(0, 0, width, headerHeight));
    const CGFloat imageHeight = css_->imageHeight();
    mainImageView_->setFrame(CGRectMake(0, headerHeight, width, imageHeight));
    const CGFloat labelMargin = css_->labelMargin();
    const CGFloat labelTop = headerHeight + imageHeight + labelMargin;
    const CGFloat labelWidth = width - 2 * labelMargin;
    labelView_->setFrame(
        CGRectMake(labelMargin, labelTop, labelWidth, labelView_->sizeThatFits(CGSizeMake(labelWidth, 0)).height));
    lineView_->setFrame(CGRectMake(0, height - buttonHeight, width, css_->lengthOf1px()));
    const CGFloat dividerHeight = css_->operationSeperatorHeight();
    const CGFloat dividerBottom = css_->operationSeperatorBottomMargin();
    const CGFloat pixel = css_->lengthOf1px();
    firstButtonDividerView_->setFrame(
        CGRectMake(width / 3 - pixel / 2, height - dividerBottom - dividerHeight, pixel, dividerHeight));
    secondButtonDividerView_->setFrame(
        CGRectMake(width * 2 / 3 - pixel / 2, height - dividerBottom - dividerHeight, pixel, dividerHeight));
    commentButton_->setFrame(CGRectMake(0, height - buttonHeight, width / 3 - pixel / 2, buttonHeight));
    likeButton_->setFrame(CGRectMake(width / 3 + pixel / 2, height - buttonHeight, width / 3 - pixel, buttonHeight));
    shareButton_->setFrame(
        CGRectMake(width * 2 / 3 + pixel / 2, height - buttonHeight, width / 3 - pixel / 2, buttonHeight));
    maskView_->setFrame(CGRectMake(0, 0, width, height));
    progressView_->setFrame(CGRectMake(0, 0, width, css_->progressViewHeight()));
    activityIndicator_->setCenter(CGPointMake(width / 2, headerHeight + imageHeight / 2));
    sendAndCancelView_->setFrame(CGRectMake(0, headerHeight + imageHeight / 2 - 22, width, 44));
    resendButton_->setFrame(CGRectMake(width / 2 - 54, 0, 44, 44));
    cancelButton_->setFrame(CGRectMake(width / 2 + 10, 0, 44, 44));
}

void ZUNDisplayTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    // The steps and the finishing step belong to the photo shown before.
    ++progressGeneration_;
    progressFinishBlock_ = nullptr;
    isProgressing_ = false;
}

void ZUNDisplayTableViewCell::setSelfView(const std::shared_ptr<ZUNDisplayModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    refreshFinishBlock = nullptr;
    model_ = model;
    if (!model_) return;
    if (model_->user) userHeaderControl_->setupUIForUserInfoModel(*model_->user);
    userHeaderControl_->setDate(static_cast<double>(model_->time));

    std::optional<NSURL> url;
    if (displayCellHasText(model_->picturePath)) url = NSURL::URLWithString(*model_->picturePath);
    setUseFilePickerAlias(*mainImageView_, true);
    if (model_->image) {
        zun_setImageWithURL(mainImageView_, url, model_->image, ZUNWebImageCompletionBlock{});
    } else {
        zun_setImageWithLightDefaultPlaceholderWithURL(mainImageView_, url, ZUNDefaultPlaceholderSizeLarge);
    }

    const bool hasDescription = displayCellHasText(model_->pictureDescription);
    labelView_->setHidden(!hasDescription);
    if (hasDescription) labelView_->label()->setAttributedText(model_->attributedDescription);
    labelView_->setExpanded(model_->cellFrame && model_->cellFrame->displayMode != 0);

    likeButton_->setLiked(model_->liked);
    likeButton_->setCount(displayCellCount(model_->likeCount));
    likeButton_->setType(kDisplayCellLikeType);
    likeButton_->setIdentifier(model_->identifier.is_string() ? model_->identifier.get<std::string>() : std::string());
    likeButton_->setEnabled(model_->activityStatus == ZUNDisplayWallStateRunning && !model_->canNotBeLiked);
    commentButton_->setCommentCount(displayCellCount(model_->commentCount));

    switch (model_->status) {
        case ZUNDisplayPhotoSendStateSent:
            showPublished();
            break;
        case ZUNDisplayPhotoSendStateSending:
            showSending();
            break;
        case ZUNDisplayPhotoSendStateFailed:
            showFailed();
            break;
        default:
            break;
    }
    const bool emptyDescription = !model_->attributedDescription || model_->attributedDescription->length() == 0;
    lineView_->setHidden(emptyDescription);
    setNeedsLayout();
}

void ZUNDisplayTableViewCell::showPublished() {
    sendAndCancelView_->setHidden(true);
    activityIndicator_->setHidden(true);
    maskView_->setHidden(true);
    progressView_->setHidden(true);
}

void ZUNDisplayTableViewCell::showSending() {
    userHeaderControl_->setDate(0);
    sendAndCancelView_->setHidden(true);
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimating();
    maskView_->setHidden(false);
    progressView_->setHidden(false);
    startProgress();
}

void ZUNDisplayTableViewCell::showFailed() {
    userHeaderControl_->setDate(0);
    activityIndicator_->setHidden(true);
    progressView_->setHidden(true);
    sendAndCancelView_->setHidden(false);
    maskView_->setHidden(false);
}

void ZUNDisplayTableViewCell::refreshWhenSuccessOrFail(const std::shared_ptr<ZUNDisplayModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    model_ = model;
    std::weak_ptr<ZUNDisplayTableViewCell> weak = self<ZUNDisplayTableViewCell>();
    const std::uint64_t generation = progressGeneration_;
    if (model->status == ZUNDisplayPhotoSendStateSent) {
        Block finish = [weak] {
            auto cell = weak.lock();
            if (!cell || !cell->model_) return;
            cell->userHeaderControl_->setDate(static_cast<double>(cell->model_->time));
            cell->showPublished();
            if (cell->refreshFinishBlock) cell->refreshFinishBlock();
        };
        if (isProgressing_) {
            progressFinishBlock_ = [weak, finish, generation] {
                auto cell = weak.lock();
                if (!cell || cell->progressGeneration_ != generation) return;
                cell->progressFinishBlock_ = finish;
                dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(cell->pauseTime_ * NSEC_PER_SEC)),
                               dispatch_get_main_queue(), [weak, generation] {
                                   auto paused = weak.lock();
                                   if (!paused || paused->progressGeneration_ != generation) return;
                                   paused->continueProgressInTime(paused->secondSectionTime_);
                               });
            };
        } else {
            progressFinishBlock_ = finish;
            continueProgressInTime(secondSectionTime_);
        }
    } else if (model->status == ZUNDisplayPhotoSendStateSending) {
        showSending();
    } else if (model->status == ZUNDisplayPhotoSendStateFailed) {
        if (isProgressing_) {
            progressFinishBlock_ = bindWeak(weak, &ZUNDisplayTableViewCell::showFailed);
        } else {
            showFailed();
        }
    }
}

void ZUNDisplayTableViewCell::setupProgressParameters() {
    firstSectionTime_ = 0.3;
    secondSectionTime_ = 0.2;
    pauseTime_ = 0.5;
    firstSectionProgress_ = displayCellFirstSectionProgress();
}

void ZUNDisplayTableViewCell::startProgress() {
    ZUN_ASSERT_MAIN_THREAD();
    // A new run: the steps of an earlier one stop.
    ++progressGeneration_;
    progressView_->setProgress(0, false);
    isProgressing_ = true;
    updateProgressTo(firstSectionProgress_, firstSectionTime_);
}

void ZUNDisplayTableViewCell::updateProgressTo(double target, double time) {
    if (target <= 0) return;
    updateOnePercent(time / (target * 100), target);
}

void ZUNDisplayTableViewCell::updateOnePercent(double interval, double target) {
    std::weak_ptr<ZUNDisplayTableViewCell> weak = self<ZUNDisplayTableViewCell>();
    const std::uint64_t generation = progressGeneration_;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(interval * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak, generation, interval, target] {
                       auto cell = weak.lock();
                       if (!cell || cell->progressGeneration_ != generation) return;
                       const float value = cell->progressView_->progress() + 0.01f;
                       cell->progressView_->setProgress(value, true);
                       if (value < target - 0.001) {
                           cell->updateOnePercent(interval, target);
                           return;
                       }
                       cell->isProgressing_ = false;
                       if (auto finish = cell->progressFinishBlock_) finish();
                   });
}

void ZUNDisplayTableViewCell::continueProgressInTime(double time) {
    const double left = 1.0 - progressView_->progress();
    if (left <= 0.001) {
        isProgressing_ = false;
        if (auto finish = progressFinishBlock_) finish();
        return;
    }
    updateOnePercent(time / (left * 100), 1.0);
}

void ZUNDisplayTableViewCell::likeButtonClickAction() {
    if (likeBlock) likeBlock();
}

void ZUNDisplayTableViewCell::shareButtonClickAction() {
    if (shareBlock) shareBlock(shareButton_);
}

void ZUNDisplayTableViewCell::touchUserHeaderControl() {
    if (touchUserHeaderBlock) touchUserHeaderBlock();
}

void ZUNDisplayTableViewCell::pictureTapAction() {
    if (showPictureDetailBlock) showPictureDetailBlock(row_);
}

std::optional<std::string> ZUNDisplayTableViewCell::peekWallName() const {
    return model_ ? model_->wallName : std::nullopt;
}

std::optional<std::string> ZUNDisplayTableViewCell::peekPicturePath() const {
    return model_ ? model_->picturePath : std::nullopt;
}

void ZUNDisplayTableViewCell::peekLike() {
    likeButtonClickAction();
}

void ZUNDisplayTableViewCell::peekComment() {
    if (commentBlock) commentBlock();
}

void ZUNDisplayTableViewCell::peekShare() {
    shareButtonClickAction();
}
