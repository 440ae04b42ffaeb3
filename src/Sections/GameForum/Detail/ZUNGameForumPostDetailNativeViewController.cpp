#include "Sections/GameForum/Detail/ZUNGameForumPostDetailNativeViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTagView.h"
#include "Sections/GameForum/Comments/ZUNCommentViewController+GameForumPost.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailMoreMenuManager.h"
#include "Sections/GameForum/Model/ZUNGameForumPostDetailModel.h"
#include "Sections/GameForum/Model/ZUNUserHeaderControl+GameForumPost.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController+ImageUploader.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

using Page = ZUNGameForumPostDetailNativeViewController;

ZUNGameForumStyleSheet* css() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

CGFloat screenWidth() {
    return PlatformDevice::screenBounds().size.width;
}

constexpr double kRewardDuration = 86400;

}  // namespace

// MARK: Creation

std::shared_ptr<Page> Page::initWithPostId(const std::string& postId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<Page>(PassKey<Page>(), postId);
    page->setTitle(std::string(kTitle));
    page->setAutomaticallyAdjustsScrollViewInsets(false);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [postId] {
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(postId, kObjectType,
                                                                           ZUNObjectViewCountDatabase::Increase{1});
    });
    return page;
}

std::shared_ptr<Page> Page::initWithEntryParams(const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json id = params.is_object() ? params.value("thread_id", Json()) : Json();
    if (!zun_isValidStringAsRemoteData(id)) return nullptr;
    auto page = initWithPostId(id.get<std::string>());
    page->entryParams = params;
    return page;
}

void Page::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<Page>(kScreenName);
}

Page::ZUNGameForumPostDetailNativeViewController(PassKey<Page>, std::string postId) : postId_(std::move(postId)) {}

Page::~ZUNGameForumPostDetailNativeViewController() = default;

// MARK: Life cycle

void Page::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createFixedViews();
    ZUNShare::initShare();
    std::weak_ptr<Page> weakSelf = self<Page>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weakSelf, &Page::loadData));
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(self<Page>(), [weakSelf](const auto&, const auto&) {
        auto page = weakSelf.lock();
        if (!page) return;
        page->loadLiked();
        page->loadBookmarked();
    });
}

void Page::createFixedViews() {
    const auto& sheet = css();
    std::weak_ptr<Page> weakSelf = self<Page>();
    loadingView_ = ZUNLoadingView::initWithFrame(PlatformDevice::screenBounds(), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self<Page>()));
    containerView_ = std::make_shared<UIView>();
    headerControlBackgroundView_ = std::make_shared<UIView>();
    headerControlBackgroundView_->setBackgroundColor(sheet->colorOfListOrCardBackground());
    containerView_->addSubview(headerControlBackgroundView_);
    headerSeparatorView_ = std::make_shared<UIView>();
    headerSeparatorView_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    headerControlBackgroundView_->addSubview(headerSeparatorView_);
    headerControl_ = std::make_shared<ZUNUserHeaderControl>();
    headerControl_->addTarget(
        nullptr,
        [weakSelf](const auto&) {
            auto page = weakSelf.lock();
            if (page && page->model_ && page->model_->user() && page->model_->user()->userId)
                gotoUserHomePageWithUid(page, *page->model_->user()->userId);
        },
        UIControlEventTouchUpInside);
    headerControl_->setAuthenticatedButtonTouchedBlock([weakSelf] {
        auto page = weakSelf.lock();
        if (page && page->model_ && page->model_->user())
            gotoPersonAuthenticationWithUserInfo(page, page->model_->user());
    });
    headerControlBackgroundView_->addSubview(headerControl_);
    titleLabel_ = std::make_shared<RichTextLabel>();
    contentLabel_ = std::make_shared<RichTextLabel>();
    containerView_->addSubview(titleLabel_);
    containerView_->addSubview(contentLabel_);
    auto flower = UIImage::imageNamed("ic_post_flower_white");
    rewardIconImageView_ = std::make_shared<UIImageView>(
        flower ? flower->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    containerView_->addSubview(rewardIconImageView_);
    tipLabel_ = std::make_shared<UILabel>();
    containerView_->addSubview(tipLabel_);

    likeButton_ = ZUNCycleLikeButton::initWithCount(0, false);
    likeButton_->setIdentifier(postId_);
    likeButton_->setType(kObjectType);
    likeButton_->setSideLength(sheet->bigActionButtonSize());
    likeButton_->setAnimationContainerView(containerView_);
    likeButton_->setLikeButtonAction(bindWeak(weakSelf, &Page::likeButtonTouched));
    containerView_->addSubview(likeButton_);
    bookmarkButton_ = ZUNBookmarkButton::initWithStyle(2, false);
    bookmarkButton_->setIdentifier(postId_);
    bookmarkButton_->setType(kObjectType);
    bookmarkButton_->setAnimationContainerView(containerView_);
    bookmarkButton_->addTarget(nullptr, bindWeak(weakSelf, &Page::bookmarkButtonTouched), UIControlEventTouchUpInside);
    containerView_->addSubview(bookmarkButton_);
}

void Page::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!commentViewController_) return;
    commentViewController_->view()->setFrame(view()->bounds());
    if (auto table = commentViewController_->commentTableView()) {
        const CGFloat top = topLayoutGuide()->length();
        table->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
        table->setScrollIndicatorInsets(UIEdgeInsetsMake(top, 0, 0, 0));
    }
}

// MARK: Loading

void Page::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->show();
    std::weak_ptr<Page> weakSelf = self<Page>();
    ZUNHTTPInterfaceManager::manager()->gameForumPostDetailWithPostId(
        postId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            auto record = response ? ZUNGameForumPostDetailModel::modelFromJSON(response->responseObject()) : nullptr;
            if (!record) return page->showLoadingViewFailedIfNeeded();
            page->model_ = record;
            page->loadUI();
            if (response->fromPermanentURLCache() && page->commentViewController_) {
                auto area = page->commentViewController_->view();
                area->setAlpha(0);
                UIView::animateWithDuration(
                    0.3, 0, 1.0, 0,
                    UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
                    [area] { area->setAlpha(1); }, nullptr);
            }
            page->loadingView_->hide();
        },
        bindWeak(weakSelf, &Page::showLoadingViewFailedIfNeeded));
}

void Page::showLoadingViewFailedIfNeeded() {
    if (!model_) loadingView_->failed();
}

void Page::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

// MARK: Body

void Page::loadUI() {
    ZUN_ASSERT_MAIN_THREAD();
    updateUI();
    const CGFloat height = updateLayout();
    if (!commentViewController_) {
        containerView_->setFrame(CGRectMake(0, 0, screenWidth(), height));
        loadCommentWithContentHeader(containerView_);
    } else {
        resetBodyHeight(height);
    }
    loadNavigationItem();
}

void Page::resetBodyHeight(CGFloat height) {
    if (!commentViewController_ || containerView_->frame().size.height == height) return;
    auto table = commentViewController_->commentTableViewController();
    table->setContentTableHeaderView(nullptr);
    containerView_->setFrame(CGRectMake(0, 0, screenWidth(), height));
    table->setContentTableHeaderView(containerView_);
}

std::shared_ptr<const RichTextLayout> Page::layoutForText(const std::string& text,
                                                          const std::shared_ptr<UIColor>& color,
                                                          const std::shared_ptr<UIFont>& font) {
    auto attributed = std::make_shared<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}});
    ZUNRevavEmojiTextParser parser;
    parser.parseText(attributed.get(), nullptr);
    const CGFloat width = screenWidth() - 2 * css()->lengthOfGlobalLeftRightMargin();
    return RichTextLayout::layoutWithText(attributed, CGSizeMake(width, std::numeric_limits<CGFloat>::max()));
}

void Page::updateUI() {
    if (!model_) return;
    const auto& sheet = css();
    if (model_->user()) headerControl_->setupUIForUserInfoModel(*model_->user());
    setupUIForGameForumCapacityLevel(*headerControl_, model_->forumLevel);
    headerControl_->setDate(static_cast<double>(model_->time));
    titleLabel_->setTextLayout(
        layoutForText(model_->title().value_or(""), sheet->colorOfDarkerText(), sheet->fontOfH2()));
    contentLabel_->setTextLayout(
        layoutForText(model_->content().value_or(""), sheet->colorOfDarkText(), sheet->fontOfH3()));
    updateRewardTip();
    createTagViews();
    updateImageViews();
    updateLikeButton();
    updateBookmarkButton();
}

std::string Page::rewardFinishIntervalTip() const {
    if (!model_) return "";
    const double now = NSDate::date().timeIntervalSince1970();
    const auto minutes = static_cast<std::int64_t>((static_cast<double>(model_->time) + kRewardDuration - now) / 60);
    if (minutes >= 60) return std::to_string(minutes / 60) + "小时后结束";
    if (minutes >= 1) return std::to_string(minutes) + "分钟后结束";
    if (minutes == 0) return "悬赏即将结束";
    return "";
}

void Page::updateRewardTip() {
    if (!model_) return;
    const auto& sheet = css();
    const bool hidden = model_->rewardFlowerCount() < 1;
    tipLabel_->setHidden(hidden);
    rewardIconImageView_->setHidden(hidden);
    const auto font = sheet->fontOfH4();
    if (model_->rewardType == ZUNGameForumPostRewardTypeOpen) {
        const auto& colors = sheet->topPostCellTagBackgroundColors();
        const auto rewardColor = colors.size() > 2 ? colors[2] : sheet->colorOfRedTint();
        rewardIconImageView_->setTintColor(rewardColor);
        auto text = std::make_shared<NSMutableAttributedString>(
            "悬赏" + std::to_string(model_->rewardFlowerCount()) + "朵鲜花  ",
            NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, rewardColor}});
        text->appendAttributedString(
            NSAttributedString(rewardFinishIntervalTip(),
                               NSAttributeDictionary{{NSFontAttributeName, font},
                                                     {NSForegroundColorAttributeName, sheet->colorOfDarkText()}}));
        tipLabel_->setAttributedText(text);
    } else {
        rewardIconImageView_->setTintColor(sheet->colorOfLessDarkText());
        tipLabel_->setAttributedText(std::make_shared<NSAttributedString>(
            kRewardEndedText, NSAttributeDictionary{{NSFontAttributeName, font},
                                                    {NSForegroundColorAttributeName, sheet->colorOfLessDarkText()}}));
    }
}

void Page::createTagViews() {
    for (const auto& tagView : tagViews_) tagView->removeFromSuperview();
    tagViews_.clear();
    if (!model_) return;
    for (const auto& tag : model_->tags) {
        if (tag == ZUNGameForumPostTagRewardFlower) continue;
        if (auto tagView = ZUNGameForumPostTagView::createGameForumPostTagViewForTag(tag, 0)) {
            containerView_->addSubview(tagView);
            tagViews_.push_back(tagView);
        }
    }
}

CGSize Page::viewSizeForImageSize(CGSize size, bool* clipped) {
    if (size.width == 0 || size.height == 0) return CGSizeZero;
    const auto& sheet = css();
    const double ratio = size.width / size.height;
    const double clamped =
        std::clamp<double>(ratio, sheet->postDetailMinimumWHRatio(), sheet->postDetailMaximumWHRatio());
    if (clipped) *clipped = clamped != ratio;
    const CGFloat width = screenWidth() - 2 * sheet->lengthOfGlobalLeftRightMargin();
    return CGSizeMake(width, width / clamped);
}

void Page::updateImageViews() {
    if (!model_) return;
    const auto& sheet = css();
    std::weak_ptr<Page> weakSelf = self<Page>();
    const auto& images = model_->images;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (i >= imageControls_.size()) {
            auto control = std::make_shared<ZUNMediaEntryControl>();
            control->setup();
            control->setType(1);
            control->setClipsToBounds(true);
            const CGSize markSize = sheet->postDetailClipTagSize();
            const CGFloat radius = sheet->postImageCountLabelCornerRadius();
            auto mark = std::make_shared<UIView>(CGRectMake(0, 0, markSize.width, markSize.height));
            mark->layer()->setCornerRadius(radius);
            mark->setBackgroundColor(sheet->postImageCountLabelBackgroundColor());
            mark->setClipsToBounds(true);
            auto label = std::make_shared<UILabel>(CGRectMake(0, 0, markSize.width - radius, markSize.height - radius));
            label->setText(std::string(kLongImageText));
            label->setTextColor(sheet->colorOfLighterText());
            label->setFont(sheet->fontOfH6());
            label->setTextAlignment(NSTextAlignmentCenter);
            mark->addSubview(label);
            control->addSubview(mark);
            const auto index = static_cast<std::int64_t>(i);
            control->addTarget(nullptr, bindWeak(weakSelf, &Page::imageTouched, index), UIControlEventTouchUpInside);
            containerView_->addSubview(control);
            imageControls_.push_back(control);
            clipTagViews_.push_back(mark);
        }
        bool clipped = false;
        const CGSize size =
            viewSizeForImageSize(CGSizeMake(model_->widthAtIndex(i), model_->heightAtIndex(i)), &clipped);
        auto& control = imageControls_[i];
        control->setBounds(CGRectMake(0, 0, size.width, size.height));
        control->setImageURL(NSURL::URLWithString(images[i]));
        control->setHidden(false);
        clipTagViews_[i]->setHidden(!clipped);
    }
    for (std::size_t i = images.size(); i < imageControls_.size(); ++i) imageControls_[i]->setHidden(true);
}

CGFloat Page::updateLayout() {
    const auto& sheet = css();
    const CGFloat W = screenWidth();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat bandHeight = sheet->postDetailUserHeaderControlHeight();
    headerControlBackgroundView_->setFrame(CGRectMake(0, 0, W, bandHeight));
    const CGFloat line = sheet->lengthOf1px();
    headerSeparatorView_->setFrame(CGRectMake(0, bandHeight - line, W, line));
    const CGSize headerSize = headerControl_->intrinsicContentSize();
    headerControl_->setFrame(CGRectMake(M, (bandHeight - headerSize.height) / 2, headerSize.width, headerSize.height));
    CGFloat y = bandHeight;

    if (!tagViews_.empty()) {
        CGFloat right = W - M;
        CGFloat tallest = 0;
        for (auto it = tagViews_.rbegin(); it != tagViews_.rend(); ++it) {
            const CGSize size = (*it)->intrinsicContentSize();
            (*it)->setFrame(CGRectMake(right - size.width, y, size.width, size.height));
            right -= size.width + sheet->lengthOfHorizontalSpacing4();
            tallest = std::max(tallest, size.height);
        }
        y += tallest;
    }

    const auto titleLayout = titleLabel_->textLayout();
    const CGSize titleSize = titleLayout ? titleLayout->textBoundingSize() : CGSizeZero;
    titleLabel_->setFrame(CGRectMake(M, y + sheet->lengthOfVerticalSpacing1(), titleSize.width, titleSize.height));
    y = CGRectGetMaxY(titleLabel_->frame());

    if (model_ && model_->rewardFlowerCount() > 0) {
        // The icon and the tip share one line: as high as the icon, or as the
        // tip's text when that is higher (a line lower than its text cuts
        // the glyphs), the icon centred on it.
        const auto image = rewardIconImageView_->image();
        const CGSize iconSize = image ? image->size() : CGSizeZero;
        const CGFloat top = y + sheet->lengthOfVerticalSpacing2();
        const CGFloat tipX = M + iconSize.width + sheet->lengthOfHorizontalSpacing4();
        const CGFloat lineHeight =
            std::max(iconSize.height, tipLabel_->sizeThatFits(CGSizeMake(W - M - tipX, 0)).height);
        rewardIconImageView_->setFrame(
            CGRectMake(M, top + std::floor((lineHeight - iconSize.height) / 2), iconSize.width, iconSize.height));
        tipLabel_->setFrame(CGRectMake(tipX, top, W - M - tipX, lineHeight));
        y = top + lineHeight;
    }

    const auto contentLayout = contentLabel_->textLayout();
    const CGSize contentSize = contentLayout ? contentLayout->textBoundingSize() : CGSizeZero;
    contentLabel_->setFrame(
        CGRectMake(M, y + sheet->lengthOfVerticalGroupSpacing(), contentSize.width, contentSize.height));
    y = CGRectGetMaxY(contentLabel_->frame());

    bool first = true;
    const CGSize markSize = sheet->postDetailClipTagSize();
    const CGFloat radius = sheet->postImageCountLabelCornerRadius();
    for (std::size_t i = 0; i < imageControls_.size(); ++i) {
        const auto& control = imageControls_[i];
        if (control->isHidden()) continue;
        const CGSize size = control->bounds().size;
        const CGFloat top = y + (first ? sheet->lengthOfVerticalSpacing1() : sheet->lengthOfHorizontalSpacing2());
        first = false;
        control->setFrame(CGRectMake(M, top, size.width, size.height));
        clipTagViews_[i]->setFrame(CGRectMake(size.width - markSize.width + radius,
                                              size.height - markSize.height + radius, markSize.width, markSize.height));
        y = CGRectGetMaxY(control->frame());
    }

    const CGFloat side = sheet->bigActionButtonSize();
    const CGFloat gap = sheet->gapBetweenLikeButtonAndBookmarkButton();
    const CGFloat buttonsTop = y + sheet->lengthOfVerticalGroupSpacing();
    likeButton_->setFrame(CGRectMake((W - 2 * side - gap) / 2, buttonsTop, side, side));
    bookmarkButton_->setFrame(CGRectMake(CGRectGetMaxX(likeButton_->frame()) + gap, buttonsTop, side, side));
    return CGRectGetMaxY(likeButton_->frame()) + sheet->lengthOfVerticalGroupSpacing();
}

void Page::updateLikeButton() {
    if (!model_) return;
    likeButton_->button()->setLiked(model_->haveLiked);
    likeButton_->button()->setCount(static_cast<std::uint64_t>(std::max<std::int64_t>(model_->likeCount, 0)));
}

void Page::updateBookmarkButton() {
    if (model_) bookmarkButton_->setBookmarked(model_->haveBookmarked);
}

void Page::updateTagsView() {
    createTagViews();
    resetBodyHeight(updateLayout());
}

// MARK: Bar and comments

void Page::loadNavigationItem() {
    navigationItem()->setRightBarButtonItems({});
    if (auto share = ZUNShare::createShareBarButtonItemWithTarget(self<NSObject>(), model_->shareData(), self<Page>()))
        navigationItem()->setRightBarButtonItems({share});
    moreMenuManager_ = ZUNGameForumPostDetailMoreMenuManager::initWithModel(model_, self<ZUNUIViewController>());
    std::weak_ptr<Page> weakSelf = self<Page>();
    moreMenuManager_->setTaggedBlock(bindWeak(weakSelf, &Page::updateTagsView));
}

void Page::loadCommentWithContentHeader(const std::shared_ptr<UIView>& header) {
    commentViewController_ = std::make_shared<ZUNCommentViewController>();
    addChildViewController(commentViewController_);
    view()->addSubview(commentViewController_->view());
    commentViewController_->didMoveToParentViewController(self<UIViewController>());
    ConstraintBuilder::make(commentViewController_->view(),
                            [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
    view()->bringSubviewToFront(loadingView_);
    commentViewController_->commentTableViewController()->setContentTableHeaderView(header);
    commentViewController_->setCanSendImage(true);
    commentViewController_->setPresentImageWithImageZoomTransition(true);
    std::weak_ptr<Page> weakSelf = self<Page>();
    setPostModel(*commentViewController_, model_, [weakSelf](const Json& accepted) {
        auto page = weakSelf.lock();
        if (!page || !page->model_) return;
        const Json rewardType = accepted.is_object() ? accepted.value("reward_type", Json()) : Json();
        page->model_->setRewardTypeString(rewardType.is_string() ? rewardType.get<std::string>() : std::string());
        page->updateRewardTip();
        if (page->moreMenuManager_) page->moreMenuManager_->update();
    });
    commentViewController_->totalCommentCountChangedBlock = bindWeak(weakSelf, &Page::commentCountChanged);
    view()->layoutIfNeeded();
    if (auto table = commentViewController_->commentTableView())
        table->setContentOffset(CGPointMake(0, -table->contentInset().top));
}

void Page::commentCountChanged() {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNGameForumPostModelCommentedNotificationName, self<NSObject>(),
        Json{{ZUNGameForumPostModelNotificationPostIdKey, postId_},
             {ZUNGameForumPostModelNotificationCommentCountKey, commentViewController_->totalCommentCount()}});
}

// MARK: Like and bookmark

void Page::likeButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<Page> weakSelf = self<Page>();
    auto like = [weakSelf] {
        auto page = weakSelf.lock();
        if (!page) return;
        auto button = page->likeButton_->button();
        button->doActionWithCompletion(nullptr);
        if (!page->model_) return;
        page->model_->haveLiked = button->liked();
        page->model_->likeCount = static_cast<std::int64_t>(button->count());
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNGameForumPostModelLikedNotificationName, page,
            Json{{ZUNGameForumPostModelNotificationPostIdKey, page->postId_},
                 {ZUNGameForumPostModelNotificationLikeCountKey, page->model_->likeCount}});
    };
    if (ZUNLoginManager::manager()->hasLogin()) return like();
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<Page>(), [like](const auto&, const auto&) { like(); },
        [weakSelf] {
            if (auto page = weakSelf.lock()) page->likeButton_->button()->reset();
        });
}

void Page::bookmarkButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<Page> weakSelf = self<Page>();
    auto bookmark = [weakSelf] {
        auto page = weakSelf.lock();
        if (!page) return;
        page->bookmarkButton_->doAction();
        if (page->model_) page->model_->haveBookmarked = page->bookmarkButton_->bookmarked();
    };
    if (ZUNLoginManager::manager()->hasLogin()) return bookmark();
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<Page>(),
        [weakSelf, bookmark](const auto&, const auto&) {
            bookmark();
            auto page = weakSelf.lock();
            if (!page) return;
            NSNotificationCenter::defaultCenter()->postNotificationName(
                "ZUNBookmarkDidChangeNotification", nullptr,
                Json{{"ZUNBookmarkIdentify", page->postId_},
                     {"ZUNBookmarkAction", page->model_ && page->model_->haveBookmarked ? 1 : 0}});
        },
        [weakSelf] {
            if (auto page = weakSelf.lock()) page->bookmarkButton_->reset();
        });
}

void Page::loadLiked() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin() && model_) {
        model_->haveLiked = false;
        updateLikeButton();
    }
    std::weak_ptr<Page> weakSelf = self<Page>();
    ZUNHTTPInterfaceManager::manager()->queryLikeWithIdentify(
        postId_, kObjectType,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !page->model_ || !response) return;
            const Json count = response->objectForKey("count");
            const Json liked = response->objectForKey("have_liked");
            if (count.is_number()) page->model_->likeCount = JsonNumber::integerValue(count);
            if (liked.is_number() || liked.is_boolean())
                page->model_->haveLiked = liked.is_boolean() ? liked.get<bool>() : liked.get<double>() != 0;
            page->updateLikeButton();
        },
        nullptr);
}

void Page::loadBookmarked() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin() && model_) {
        model_->haveBookmarked = false;
        updateBookmarkButton();
    }
    std::weak_ptr<Page> weakSelf = self<Page>();
    ZUNHTTPInterfaceManager::manager()->queryBookmarkWithIdentify(
        postId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !page->model_ || !response) return;
            const Json bookmarked = response->objectForKey("have_bookmarked");
            if (bookmarked.is_number() || bookmarked.is_boolean()) {
                page->model_->haveBookmarked =
                    bookmarked.is_boolean() ? bookmarked.get<bool>() : bookmarked.get<double>() != 0;
                page->updateBookmarkButton();
            }
        },
        nullptr);
}

// MARK: Images

void Page::imageTouched(std::int64_t index) {
    if (!model_) return;
    auto browser = imageUploaderPhotoBrowserViewControllerForImageUploaders(model_->imageUploaders(), index);
    if (!browser) return;
    browser->setWillExitByTapped([] {});
    browser->didExitByTapped = [] {};
    presentingSourceIndex_ = index;
    browser->presentedWithImageZoomTransitionFromViewController(self<Page>(), self<Page>());
}

std::shared_ptr<ZUNMediaEntryControl> Page::imageControlAt(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= imageControls_.size()) return nullptr;
    return imageControls_[static_cast<std::size_t>(index)];
}

std::int64_t Page::indexOfContext(const Json& context) {
    const Json index =
        context.is_object() ? context.value("ZUNPhotoBrowserViewControllerZoomTransitionIndexKey", Json()) : Json();
    return index.is_number() ? JsonNumber::integerValue(index) : 0;
}

std::shared_ptr<UIImage> Page::imageZoomTransitionSourceImage() {
    auto control = imageControlAt(presentingSourceIndex_);
    return control ? control->currentCoverImage() : nullptr;
}

CGRect Page::imageZoomTransitionSourceImageFrame() {
    auto control = imageControlAt(presentingSourceIndex_);
    return control ? control->convertRect(control->bounds(), nullptr) : CGRectZero;
}

CGRect Page::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    auto control = imageControlAt(indexOfContext(context));
    return control ? control->convertRect(control->bounds(), nullptr) : CGRectZero;
}

std::shared_ptr<UIImage> Page::imageZoomTransitionSourceImageForContext(const Json& context) {
    auto control = imageControlAt(indexOfContext(context));
    return control ? control->currentCoverImage() : nullptr;
}

std::shared_ptr<UIColor> Page::imageZoomTransitionSourcePlaceholderColor() {
    return css()->colorOfBackground();
}

std::shared_ptr<UIView> Page::imageZoomTransitionSourcePlaceholderSuperview() {
    return commentViewController_ ? commentViewController_->commentTableView() : nullptr;
}

std::optional<UIViewContentMode> Page::imageZoomTransitionSourceContentMode() {
    return UIViewContentModeScaleAspectFill;
}

std::optional<UIViewContentMode> Page::imageZoomTransitionSourceContentModeForContext(const Json&) {
    return UIViewContentModeScaleAspectFill;
}

std::shared_ptr<UIView> Page::imageZoomTransitionSourceView() {
    return imageControlAt(presentingSourceIndex_);
}

std::shared_ptr<UIView> Page::imageZoomTransitionSourceViewForContext(const Json& context) {
    return imageControlAt(indexOfContext(context));
}
