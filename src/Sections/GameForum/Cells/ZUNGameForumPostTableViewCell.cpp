#include "Sections/GameForum/Cells/ZUNGameForumPostTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "General/Base/Upload/UIImageView+ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTagView.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Model/ZUNUserHeaderControl+GameForumPost.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

const CGSize kPostUnbounded = CGSizeMake(1e6, 1e6);
constexpr std::size_t kPostTitleRows = 2;

ZUNGameForumStyleSheet* postSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

CGFloat postScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

CGFloat postTitleWidth(CGFloat width) {
    return width - 2 * postSheet()->lengthOfGlobalLeftRightMargin();
}

}  // namespace

ZUNGameForumPostTableViewCell::ZUNGameForumPostTableViewCell(PassKey<ZUNGameForumPostTableViewCell>,
                                                             UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNGameForumPostTableViewCell::~ZUNGameForumPostTableViewCell() = default;

std::shared_ptr<ZUNGameForumPostTableViewCell> ZUNGameForumPostTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::make_shared<ZUNGameForumPostTableViewCell>(PassKey<ZUNGameForumPostTableViewCell>(), style,
                                                                std::move(reuseIdentifier));
    cell->createComponents();
    return cell;
}

std::shared_ptr<const RichTextLayout> ZUNGameForumPostTableViewCell::titleLayoutForPost(const ZUNGameForumPost& post,
                                                                                        CGFloat width) {
    return ZUNGameForumPostTitleLayout(post.title(), postTitleWidth(width), kPostTitleRows);
}

CGFloat ZUNGameForumPostTableViewCell::estimatedHeightWithWidth(CGFloat width,
                                                                const std::shared_ptr<ZUNGameForumPost>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = postSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    CGFloat height = margin + css->userHeaderImageViewSize() + css->lengthOfVerticalSpacing1();
    if (data) {
        const auto& title = data->title();
        if (title && !title->empty())
            height += ZUNGameForumPostTitleMeasuredSize(*title, postTitleWidth(width), kPostTitleRows).height;
        if (data->hasImages()) height += css->lengthOfVerticalSpacing2() + css->postCellImageSize().height;
    }
    height += margin + css->lengthOfVerticalSpacing1() + 1;
    return std::ceil(height);
}

void ZUNGameForumPostTableViewCell::createComponents() {
    const auto& css = postSheet();
    std::weak_ptr<ZUNGameForumPostTableViewCell> weakSelf = self<ZUNGameForumPostTableViewCell>();
    auto run = [weakSelf](Block ZUNGameForumPostTableViewCell::*member) {
        return [weakSelf, member](const auto&...) {
            auto cell = weakSelf.lock();
            if (!cell) return;
            // A copy: the block may replace itself (the list refills the cell).
            auto block = (*cell).*member;
            if (block) block();
        };
    };
    const auto& content = contentView();
    setBackgroundColor(css->colorOfListOrCardBackground());
    const CGFloat width = postScreenWidth();

    topLineView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, css->lengthOf1px()));
    topLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    content->addSubview(topLineView_);

    headerControl_ = std::make_shared<ZUNUserHeaderControl>();
    headerControl_->layer()->setShouldRasterize(true);
    headerControl_->layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    headerControl_->addTarget(nullptr, run(&ZUNGameForumPostTableViewCell::touchAvatarBlock_),
                              UIControlEventTouchUpInside);
    headerControl_->setAuthenticatedButtonTouchedBlock(
        run(&ZUNGameForumPostTableViewCell::touchAuthenticationIconBlock_));
    content->addSubview(headerControl_);

    featuredTagView_ = ZUNGameForumPostTagView::createGameForumPostTagViewForTag(ZUNGameForumPostTagFeatured, 0);
    content->addSubview(featuredTagView_);
    rewardTagView_ = ZUNGameForumPostTagView::createGameForumPostTagViewForTag(ZUNGameForumPostTagRewardFlower, 0);
    content->addSubview(rewardTagView_);

    auto countLabel = [&css] {
        auto label = std::make_shared<UILabel>();
        label->setTextColor(css->colorOfDarkText());
        label->setFont(css->fontOfH5());
        return label;
    };
    likeCountImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_like"));
    likeCountLabel_ = countLabel();
    commentCountImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_comment"));
    commentCountLabel_ = countLabel();
    for (const std::shared_ptr<UIView>& view :
         {std::static_pointer_cast<UIView>(likeCountImageView_), std::static_pointer_cast<UIView>(likeCountLabel_),
          std::static_pointer_cast<UIView>(commentCountImageView_),
          std::static_pointer_cast<UIView>(commentCountLabel_)})
        content->addSubview(view);

    titleLabel_ = std::make_shared<RichTextLabel>();
    content->addSubview(titleLabel_);

    const CGSize imageSize = css->postCellImageSize();
    for (auto& imageView : imageViews_) {
        imageView = std::make_shared<UIImageView>(CGRectMake(0, 0, imageSize.width, imageSize.height));
        imageView->setContentMode(UIViewContentModeScaleAspectFill);
        imageView->setClipsToBounds(true);
        content->addSubview(imageView);
    }
    const CGSize badge = css->postImageCountLabelMinimumSize();
    const CGFloat radius = css->postImageCountLabelCornerRadius();
    imageCountLabelContainerView_ = std::make_shared<UIView>(CGRectMake(
        imageSize.width - badge.width + radius, imageSize.height - badge.height + radius, badge.width, badge.height));
    imageCountLabelContainerView_->setBackgroundColor(css->postImageCountLabelBackgroundColor());
    imageCountLabelContainerView_->layer()->setCornerRadius(radius);
    imageCountLabelContainerView_->setClipsToBounds(true);
    imageCountLabelContainerView_->setHidden(true);
    imageCountLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, badge.width - radius, badge.height - radius));
    imageCountLabel_->setTextColor(css->colorOfLighterText());
    imageCountLabel_->setFont(css->fontOfH6());
    imageCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    imageCountLabelContainerView_->addSubview(imageCountLabel_);
    imageViews_.back()->addSubview(imageCountLabelContainerView_);

    bottomSeperatorLineView_ = std::make_shared<UIView>();
    bottomSeperatorLineView_->setBackgroundColor(css->colorOfBackground());
    bottomSeperatorInnerLine_ = std::make_shared<UIView>();
    bottomSeperatorInnerLine_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    bottomSeperatorLineView_->addSubview(bottomSeperatorInnerLine_);
    content->addSubview(bottomSeperatorLineView_);

    loadingIndicatorView_ = std::make_shared<UIView>();
    loadingIndicatorView_->setBackgroundColor(css->postLoadingIndicatorViewBackgroundClor());
    loadingIndicatorView_->setHidden(true);
    content->addSubview(loadingIndicatorView_);

    retryRemoveView_ = ZUNRetryRemoveToolbarView::initWithFrame(CGRectZero);
    retryRemoveView_->setHidden(true);
    retryRemoveView_->setTouchRetryButtonBlock(run(&ZUNGameForumPostTableViewCell::touchRetryButtonBlock_));
    retryRemoveView_->setTouchRemoveButtonBlock(run(&ZUNGameForumPostTableViewCell::touchRemoveButtonBlock_));
    content->addSubview(retryRemoveView_);
}

void ZUNGameForumPostTableViewCell::setData(const std::shared_ptr<ZUNGameForumPost>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!retryRemoveView_) createComponents();
    if (auto model = std::dynamic_pointer_cast<ZUNGameForumPostModel>(data)) {
        setModel(model);
    } else if (auto uploader = std::dynamic_pointer_cast<ZUNGameForumPostModelUploader>(data)) {
        setModelUploader(uploader);
    }
    setNeedsLayout();
}

void ZUNGameForumPostTableViewCell::setPost(const ZUNGameForumPost& post) {
    const auto& css = postSheet();
    titleLabel_->setTextLayout(titleLayoutForPost(post, postScreenWidth()));

    const auto uploaders = post.imageUploaders();
    const CGSize imageSize = css->postCellImageSize();
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        const auto& imageView = imageViews_[i];
        imageView->setBounds(CGRectMake(0, 0, imageSize.width, imageSize.height));
        if (i < uploaders.size()) {
            imageView->setHidden(false);
            zun_setImageUploader(imageView, uploaders[i], ZUNDefaultPlaceholderTypeLight,
                                 ZUNDefaultPlaceholderSizeSmall, nullptr);
        } else {
            zun_cancelImageUploaderDelivery(*imageView);
            imageView->setImage(nullptr);
            imageView->setHidden(true);
        }
    }
    const bool badge = uploaders.size() > maximumImageCount;
    imageCountLabelContainerView_->setHidden(!badge);
    if (badge) imageCountLabel_->setText("共" + std::to_string(uploaders.size()) + "张");

    if (auto user = post.user()) {
        headerControl_->setupUIForUserInfoModel(*user);
    } else {
        headerControl_->setAvatar(std::nullopt);
        headerControl_->setNickname(std::nullopt);
        headerControl_->setUserTag(std::nullopt);
        headerControl_->setAuthenticated(false);
    }
}

void ZUNGameForumPostTableViewCell::setModel(const std::shared_ptr<ZUNGameForumPostModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!retryRemoveView_) createComponents();
    data_ = model;
    if (!model) return;
    setPost(*model);
    headerControl_->setDate(static_cast<double>(model->time));
    likeCountLabel_->setText(zun_displayStringAsCount(model->likeCount));
    commentCountLabel_->setText(zun_displayStringAsCount(model->commentCount));
    setLikeCommentCountViewHidden(false);
    loadingIndicatorView_->setHidden(true);
    retryRemoveView_->setHidden(true);
    featuredTagView_->setHidden(!model->isFeatured());
    rewardTagView_->setHidden(!model->isRewarding());
    rewardTagView_->setText(ZUNGameForumFlowerCountText(model->rewardFlowerCount()));
    setupUIForGameForumCapacityLevel(*headerControl_, model->forumLevel);
    setNeedsUpdateConstraints();
}

void ZUNGameForumPostTableViewCell::setModelUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!retryRemoveView_) createComponents();
    data_ = uploader;
    if (!uploader) return;
    setPost(*uploader);
    loadingIndicatorView_->setHidden(false);
    headerControl_->setDate(0);
    if (retryRemoveView_->isHidden()) {
        retryRemoveView_->setHidden(false);
        setNeedsUpdateConstraints();
    }
    if (uploader->firstTry() && uploader->uploading()) {
        retryRemoveView_->setHidden(true);
    } else {
        retryRemoveView_->setRetrying(uploader->uploading());
    }
    setLikeCommentCountViewHidden(true);
    featuredTagView_->setHidden(true);
    const std::int64_t reward = uploader->rewardFlowerCount();
    rewardTagView_->setHidden(reward == 0);
    if (reward != 0) rewardTagView_->setText(ZUNGameForumFlowerCountText(reward));
    if (auto current = ZUNUserInfoManager::manager()->userInfo())
        setupUIForGameForumCapacityLevel(*headerControl_, current->capacityLevelForGame(uploader->gameId()));
    setNeedsLayout();
}

void ZUNGameForumPostTableViewCell::failRetrying() {
    ZUN_ASSERT_MAIN_THREAD();
    retryRemoveView_->failRetrying();
    setNeedsUpdateConstraints();
    setNeedsLayout();
}

void ZUNGameForumPostTableViewCell::successRetrying(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    retryRemoveView_->successRetrying(std::move(completion));
    setNeedsUpdateConstraints();
    setNeedsLayout();
}

CGRect ZUNGameForumPostTableViewCell::imageViewFrameAtPoint(CGPoint point) const {
    const NSInteger index = imageViewIndexAtPoint(point);
    if (index == static_cast<NSInteger>(NSNotFound)) return CGRectZero;
    const auto& imageView = imageViews_[static_cast<std::size_t>(index)];
    return contentView()->convertRect(imageView->frame(), self<UIView>());
}

NSInteger ZUNGameForumPostTableViewCell::imageViewIndexAtPoint(CGPoint point) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        const auto& imageView = imageViews_[i];
        if (!imageView || imageView->isHidden()) continue;
        const CGRect frame = contentView()->convertRect(imageView->frame(), self<UIView>());
        if (CGRectContainsPoint(frame, point)) return static_cast<NSInteger>(i);
    }
    return static_cast<NSInteger>(NSNotFound);
}

bool ZUNGameForumPostTableViewCell::likeCommentCountViewHidden() const {
    return likeCountLabel_->isHidden();
}

void ZUNGameForumPostTableViewCell::setLikeCommentCountViewHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    likeCountImageView_->setHidden(hidden);
    likeCountLabel_->setHidden(hidden);
    commentCountImageView_->setHidden(hidden);
    commentCountLabel_->setHidden(hidden);
}

void ZUNGameForumPostTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    if (retryRemoveView_) retryRemoveView_->prepareForReuse();
}

void ZUNGameForumPostTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    if (!retryRemoveView_) return;
    const auto& css = postSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat width = postScreenWidth();
    const CGFloat spacing4 = css->lengthOfHorizontalSpacing4();
    const CGRect content = contentView()->bounds();

    CGSize header = headerControl_->intrinsicContentSize();
    CGRect headerFrame = CGRectMake(margin, margin, header.width, header.height);
    headerControl_->setFrame(headerFrame);

    const CGSize title = titleLabel_->intrinsicContentSize();
    const CGFloat titleY = CGRectGetMaxY(headerFrame) + css->lengthOfVerticalSpacing1();
    titleLabel_->setFrame(CGRectMake(margin, titleY, title.width, title.height));

    const CGSize imageSize = css->postCellImageSize();
    const CGFloat imageY = titleY + title.height + css->lengthOfVerticalSpacing2();
    CGFloat imageX = margin;
    for (const auto& imageView : imageViews_) {
        imageView->setFrame(CGRectMake(imageX, imageY, imageSize.width, imageSize.height));
        imageX += imageSize.width + spacing4;
    }

    const CGFloat barHeight = css->lengthOfVerticalSpacing1();
    bottomSeperatorLineView_->setFrame(CGRectMake(0, content.size.height - barHeight, content.size.width, barHeight));
    bottomSeperatorInnerLine_->setFrame(CGRectMake(0, 0, content.size.width, css->lengthOf1px()));
    loadingIndicatorView_->setFrame(CGRectMake(0, 0, content.size.width, content.size.height - barHeight));

    CGFloat headerMaxX = headerFrame.origin.x + header.width;
    const CGSize toolbar = retryRemoveView_->intrinsicContentSize();
    retryRemoveView_->setFrame(CGRectMake(width - margin - toolbar.width, margin, toolbar.width, toolbar.height));
    if (!retryRemoveView_->isHidden()) headerMaxX = std::min(headerMaxX, retryRemoveView_->frame().origin.x - spacing4);

    CGFloat tagRight = width - margin;
    const CGFloat tagHeight = css->lengthOfVerticalSpacing4() + std::ceil(css->fontOfH6()->lineHeight());
    for (const auto& tag : {featuredTagView_, rewardTagView_}) {
        if (tag->isHidden()) continue;
        const CGFloat tagWidth = tag->intrinsicContentSize().width;
        tag->setFrame(CGRectMake(tagRight - tagWidth, 0, tagWidth, tagHeight));
        tagRight -= tagWidth + spacing4;
    }

    if (!likeCommentCountViewHidden()) {
        const CGFloat middle = CGRectGetMidY(headerFrame);
        auto place = [middle](const std::shared_ptr<UIView>& view, CGFloat right, CGSize size) {
            view->setFrame(CGRectMake(right - size.width, middle - size.height / 2, size.width, size.height));
            return right - size.width;
        };
        CGFloat left = place(commentCountLabel_, width - margin, commentCountLabel_->sizeThatFits(kPostUnbounded));
        left = place(commentCountImageView_, left - spacing4, commentCountImageView_->intrinsicContentSize());
        left = place(likeCountLabel_, left - css->lengthOfHorizontalSpacing2(),
                     likeCountLabel_->sizeThatFits(kPostUnbounded));
        left = place(likeCountImageView_, left - spacing4, likeCountImageView_->intrinsicContentSize());
        headerMaxX = std::min(headerMaxX, left - spacing4);
    }
    headerFrame.size.width = std::max<CGFloat>(0, headerMaxX - headerFrame.origin.x);
    headerControl_->setFrame(headerFrame);
}

void ZUNGameForumPostTableViewCell::restoreBackgrounds() {
    if (!retryRemoveView_) return;
    const auto& css = postSheet();
    bottomSeperatorLineView_->setBackgroundColor(css->colorOfBackground());
    bottomSeperatorInnerLine_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    imageCountLabelContainerView_->setBackgroundColor(css->postImageCountLabelBackgroundColor());
}

void ZUNGameForumPostTableViewCell::setHighlighted(bool highlighted, bool animated) {
    ZUNUITableViewCell::setHighlighted(highlighted, animated);
    restoreBackgrounds();
}

void ZUNGameForumPostTableViewCell::setSelected(bool selected, bool animated) {
    ZUNUITableViewCell::setSelected(selected, animated);
    restoreBackgrounds();
}
