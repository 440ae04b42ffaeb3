#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"

#include <cmath>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiGroups.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kEmojiPanelSendTitle = "\xE5\x8F\x91\xE9\x80\x81";  // "发送"
constexpr double kEmojiPanelSendButtonFadeDuration = 0.35;

bool emojiPanelIsEmoticonGroup(const std::shared_ptr<ZUNInputEmojiGroup>& group) {
    return std::dynamic_pointer_cast<ZUNInputEmoticonEmoji>(group) != nullptr;
}

}  // namespace

std::shared_ptr<ZUNInputEmojiViewController> ZUNInputEmojiViewController::create() {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<ZUNInputEmojiViewController>(PassKey<ZUNInputEmojiViewController>());
    controller->view();  // groups and views exist from here on
    return controller;
}

ZUNInputEmojiViewController::ZUNInputEmojiViewController(PassKey<ZUNInputEmojiViewController>) {
    emoticon_ = true;
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void ZUNInputEmojiViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createGroups();
    createComponents();
    reloadData();
}

void ZUNInputEmojiViewController::createGroups() {
    const auto manager = ZUNEmojiDataManager::manager();
    const std::weak_ptr<ZUNInputEmojiViewController> weakSelf = self<ZUNInputEmojiViewController>();
    for (const auto& pack : manager->inlineEmojis()) {
        auto group = std::make_shared<ZUNInputInlineEmoji>(pack);
        const std::weak_ptr<ZUNEmojiPack> weakPack = pack;
        group->setCharPickedBlock([weakSelf, weakPack](const std::string& text) {
            if (auto panel = weakSelf.lock()) panel->charPicked(text, weakPack.lock());
        });
        allGroups_.push_back(group);
    }
    auto chars = std::make_shared<ZUNInputCharEmoji>();
    chars->setCharPickedBlock([weakSelf](const std::string& text) {
        if (auto panel = weakSelf.lock()) panel->charPicked(text, nullptr);
    });
    allGroups_.push_back(chars);
    for (const auto& pack : manager->emoticonEmojis()) {
        auto group = std::make_shared<ZUNInputEmoticonEmoji>(pack, view());
        group->setEmoticonEmojiPickedBlock([weakSelf](const std::shared_ptr<ZUNEmojiPack>& picked, std::int64_t index) {
            auto panel = weakSelf.lock();
            if (panel && panel->emoticonEmojiPickedBlock) panel->emoticonEmojiPickedBlock(picked, index);
        });
        allGroups_.push_back(group);
    }
}

void ZUNInputEmojiViewController::charPicked(const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack) {
    if (text == kZUNInputEmojiBackspaceText) {
        if (backspacePickedBlock) backspacePickedBlock();
        return;
    }
    if (charEmojiPickedBlock) charEmojiPickedBlock(text, pack);
}

std::vector<std::shared_ptr<ZUNInputEmojiGroup>> ZUNInputEmojiViewController::groups() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ZUNInputEmojiGroup>> shown;
    for (const auto& group : allGroups_) {
        if (emoticon_ || !emojiPanelIsEmoticonGroup(group)) shown.push_back(group);
    }
    return shown;
}

void ZUNInputEmojiViewController::createComponents() {
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    const auto root = view();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat h = sheet->lengthOfHorizontalSpacing2();
    const CGFloat v = sheet->lengthOfVerticalSpacing2();
    root->setBackgroundColor(sheet->colorOfListOrCardBackground());

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setSectionInset(UIEdgeInsetsMake(v, h, v, h));
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(CGSizeMake(44, 44));
    const CGFloat collectionHeight = std::ceil((width - 2 * h) / static_cast<CGFloat>(sheet->charEmojiColumnCount()) *
                                                   static_cast<CGFloat>(sheet->charEmojiRowCount()) +
                                               2 * v);
    collectionView_ = std::make_shared<ZUNUICollectionView>(CGRectMake(0, 0, width, collectionHeight), layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setScrollsToTop(false);
    const auto self = this->self<ZUNInputEmojiViewController>();
    collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(
        std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    root->addSubview(collectionView_);
    ConstraintBuilder::make(collectionView_, [&](ConstraintMaker& make) {
        make.leading().top().trailing().equalTo(root);
        make.height().equalTo(collectionHeight);
    });
    for (const auto& group : allGroups_) group->registerClassesToCollectionView(*collectionView_);
    const std::weak_ptr<ZUNInputEmojiViewController> weakSelf = self;
    auto longPress = std::make_shared<UILongPressGestureRecognizer>(
        self, [weakSelf](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            auto panel = weakSelf.lock();
            if (!panel) return;
            panel->longPressGroupIndex_ = panel->longPressed(
                recognizer->state(), recognizer->locationInView(panel->collectionView_), panel->longPressGroupIndex_);
        });
    collectionView_->addGestureRecognizer(longPress);

    const CGFloat barHeight = sheet->emojiBottomBarHeight();
    bottomBarView_ = std::make_shared<UIView>();
    bottomBarView_->setBackgroundColor(sheet->colorOfBackground());
    root->addSubview(bottomBarView_);
    ConstraintBuilder::make(bottomBarView_, [&](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(root);
        make.height().equalTo(barHeight);
    });

    bottomBarScrollView_ = std::make_shared<UIScrollView>();
    bottomBarScrollView_->setShowsHorizontalScrollIndicator(false);
    bottomBarScrollView_->setShowsVerticalScrollIndicator(false);
    bottomBarScrollView_->setBounces(false);
    bottomBarScrollView_->setAlwaysBounceHorizontal(false);
    bottomBarScrollView_->setAlwaysBounceVertical(false);
    bottomBarScrollView_->setScrollsToTop(false);
    bottomBarView_->addSubview(bottomBarScrollView_);

    emojiGroupSegmentedControl_ = std::make_shared<UISegmentedControl>();
    emojiGroupSegmentedControl_->addTarget(
        self, bindWeak(weakSelf, &ZUNInputEmojiViewController::emojiGroupSegmentedControlValueChanged),
        UIControlEventValueChanged);
    const CGSize pixel = CGSizeMake(1, 1);
    const auto normal = imageWithColor(*sheet->colorOfBackground(), pixel);
    const auto selected = imageWithColor(*sheet->colorOfListOrCardBackground(), pixel);
    emojiGroupSegmentedControl_->setBackgroundImage(normal, UIControlStateNormal);
    emojiGroupSegmentedControl_->setBackgroundImage(normal, UIControlStateHighlighted);
    emojiGroupSegmentedControl_->setBackgroundImage(selected, UIControlStateSelected);
    emojiGroupSegmentedControl_->setBackgroundImage(selected, UIControlStateSelected | UIControlStateHighlighted);
    emojiGroupSegmentedControl_->setDividerImage(imageWithColor(*UIColor::clearColor(), pixel),
                                                 UIControlStateSelected | UIControlStateHighlighted,
                                                 UIControlStateSelected | UIControlStateHighlighted);
    bottomBarScrollView_->addSubview(emojiGroupSegmentedControl_);
    ConstraintBuilder::make(emojiGroupSegmentedControl_, [&](ConstraintMaker& make) {
        make.edges().equalTo(bottomBarScrollView_);
        make.height().equalTo(barHeight);
    });
    for (auto& line : separatorLineViews_) {
        line = std::make_shared<UIView>();
        line->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
        bottomBarView_->addSubview(line);
    }

    sendButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    sendButton_->setTitle(std::string(kEmojiPanelSendTitle), UIControlStateNormal);
    applyHollowStyleWithTintColor(*sendButton_, *sheet->colorOfDarkerText());
    zun_addTransitionToNormalStateBehavior(sendButton_);
    sendButton_->titleLabel()->setFont(sheet->fontOfH3());
    sendButton_->addTarget(self, bindWeak(weakSelf, &ZUNInputEmojiViewController::sendButtonTouched),
                           UIControlEventTouchUpInside);
    bottomBarView_->addSubview(sendButton_);
    const CGSize sendSize = sheet->emojiSendButtonSize();
    ConstraintBuilder::make(sendButton_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(bottomBarView_);
        make.trailing().equalTo(bottomBarView_).offset(-h);
        make.size().equalTo(sendSize);
    });
    ConstraintBuilder::make(bottomBarScrollView_, [&](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(bottomBarView_);
        make.trailing().equalTo(ViewAttribute::leading(sendButton_)).offset(-h);
    });

    pageControl_ = std::make_shared<UIPageControl>();
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setEnabled(false);
    pageControl_->setPageIndicatorTintColor(sheet->emojiPageControlIndicatorColor());
    pageControl_->setCurrentPageIndicatorTintColor(sheet->emojiPageControlCurrentPageIndicatorColor());
    root->addSubview(pageControl_);
    ConstraintBuilder::make(pageControl_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.top().equalTo(ViewAttribute::bottom(collectionView_)).offset(-v);
        make.bottom().equalTo(ViewAttribute::top(bottomBarView_));
    });
}

void ZUNInputEmojiViewController::setEmoticon(bool emoticon) {
    ZUN_ASSERT_MAIN_THREAD();
    emoticon_ = emoticon;
    reloadData();
}

std::string ZUNInputEmojiViewController::sendButtonTitle() const {
    ZUN_ASSERT_MAIN_THREAD();
    return sendButton_ ? sendButton_->titleForState(UIControlStateNormal).value_or("") : std::string();
}

void ZUNInputEmojiViewController::setSendButtonTitle(const std::string& title) {
    ZUN_ASSERT_MAIN_THREAD();
    if (sendButton_) sendButton_->setTitle(title, UIControlStateNormal);
}

void ZUNInputEmojiViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return;
    collectionView_->reloadData();
    updateGroupSegments();
    updateGroupIndicators();
}

// MARK: Pages and groups

std::int64_t ZUNInputEmojiViewController::numberOfSectionsForGroup(
    const std::shared_ptr<ZUNInputEmojiGroup>& group) const {
    ZUN_ASSERT_MAIN_THREAD();
    return group && collectionView_ ? group->numberOfSectionsInCollectionView(*collectionView_) : 1;
}

std::optional<ZUNInputEmojiViewController::GroupPath> ZUNInputEmojiViewController::groupPathForSection(
    NSIndexPath indexPath) const {
    std::int64_t section = indexPath.section;
    if (section < 0) return std::nullopt;
    const auto shown = groups();
    for (size_t g = 0; g < shown.size(); ++g) {
        const std::int64_t pages = numberOfSectionsForGroup(shown[g]);
        if (section < pages) {
            return GroupPath{shown[g], static_cast<std::int64_t>(g),
                             NSIndexPath::indexPathForItem(indexPath.item(), section)};
        }
        section -= pages;
    }
    return std::nullopt;
}

std::optional<std::array<std::int64_t, 3>> ZUNInputEmojiViewController::indexPathForIndexPathInCollectionView(
    NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto path = groupPathForSection(indexPath);
    if (!path) return std::nullopt;
    return std::array<std::int64_t, 3>{path->groupIndex, path->local.section, path->local.item()};
}

bool ZUNInputEmojiViewController::currentInputtingToTextView() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return true;
    const CGRect b = collectionView_->bounds();
    const CGFloat width = b.size.width;
    if (width <= 0) return true;
    auto page = static_cast<std::int64_t>(std::floor((b.origin.x + width / 2) / width));
    auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, page));
    if (!path) {
        // Pulled past the last page: the last group.
        const auto shown = groups();
        return shown.empty() || shown.back()->inputToTextView();
    }
    return path->group->inputToTextView();
}

void ZUNInputEmojiViewController::updateGroupSegments() {
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    emojiGroupSegmentedControl_->removeAllSegments();
    const auto shown = groups();
    for (size_t i = 0; i < shown.size(); ++i) {
        emojiGroupSegmentedControl_->insertSegmentWithImage(shown[i]->emojiGroupIcon(), i, false);
    }
    emojiGroupSegmentedControl_->setSelectedSegmentIndex(0);
    for (size_t i = 0; i < shown.size(); ++i) emojiGroupSegmentedControl_->setWidth(sheet->emojiGroupSegmentWidth(), i);
}

void ZUNInputEmojiViewController::updateGroupIndicators() {
    const CGRect b = collectionView_->bounds();
    if (b.size.width <= 0) return;
    auto page = static_cast<std::int64_t>(std::floor((b.origin.x + b.size.width / 2) / b.size.width));
    const auto shown = groups();
    if (shown.empty()) return;
    // Past the last page (pulled beyond it): follow the last group's last page.
    const std::int64_t total = numberOfSectionsInCollectionView(*collectionView_);
    page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(total - 1, 0));
    const auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, page));
    if (!path) return;
    pageControl_->setNumberOfPages(numberOfSectionsForGroup(path->group));
    pageControl_->setCurrentPage(path->local.section);
    if (emojiGroupSegmentedControl_->selectedSegmentIndex() != path->groupIndex) {
        emojiGroupSegmentedControl_->setSelectedSegmentIndex(path->groupIndex);
        updateEmojiGroupSegmentedControlSeperatorViews();
        if (currentEmojiGroupChangedBlock) currentEmojiGroupChangedBlock();
    }
    const double alpha = path->group->inputToTextView() ? 1 : 0;
    if (sendButton_->alpha() != alpha) {
        const auto button = sendButton_;
        UIView::animateWithDuration(
            kEmojiPanelSendButtonFadeDuration, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
            [button, alpha] { button->setAlpha(alpha); }, nullptr);
    }
    // A hidden button takes no touches.
    sendButton_->setUserInteractionEnabled(alpha > 0);
}

void ZUNInputEmojiViewController::updateEmojiGroupSegmentedControlSeperatorViews() {
    const auto& control = emojiGroupSegmentedControl_;
    const long k = control->selectedSegmentIndex();
    const CGFloat p = ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
    const CGFloat hs = control->bounds().size.height;
    CGFloat x1 = 0;
    for (long i = 0; i < k; ++i) x1 += control->widthForSegmentAtIndex(static_cast<size_t>(i)) + 1;
    x1 -= 0.5;
    const CGFloat wk = k >= 0 ? control->widthForSegmentAtIndex(static_cast<size_t>(k)) : 0;
    const CGFloat x2 = x1 + wk + 1;
    const CGRect barBounds = bottomBarView_->bounds();
    const CGFloat e = bottomBarView_->convertRect(barBounds, control).origin.x + barBounds.size.width;
    const std::array<CGRect, 4> frames = {CGRectMake(0, 0, x1, p), CGRectMake(x1, 0, p, hs),
                                          CGRectMake(x2, 0, e - x2, p), CGRectMake(x2, 0, p, hs)};
    for (size_t i = 0; i < 4; ++i) {
        separatorLineViews_[i]->setFrame(control->convertRect(frames[i], bottomBarView_));
    }
}

void ZUNInputEmojiViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (emojiGroupSegmentedControl_) updateEmojiGroupSegmentedControlSeperatorViews();
}

void ZUNInputEmojiViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    // Paging through the emojis must not start a back swipe.
    if (auto navigation = navigationController()) {
        if (auto pop = navigation->interactivePopGestureRecognizer()) {
            pop->requireGestureRecognizerToFail(collectionView_->panGestureRecognizer());
        }
    }
}

void ZUNInputEmojiViewController::emojiGroupSegmentedControlValueChanged() {
    const long k = emojiGroupSegmentedControl_->selectedSegmentIndex();
    const auto shown = groups();
    std::int64_t pages = 0;
    for (long i = 0; i < k && i < static_cast<long>(shown.size()); ++i) pages += numberOfSectionsForGroup(shown[i]);
    collectionView_->setContentOffset(
        CGPointMake(static_cast<CGFloat>(pages) * collectionView_->bounds().size.width, 0), false);
    updateEmojiGroupSegmentedControlSeperatorViews();
    if (currentEmojiGroupChangedBlock) currentEmojiGroupChangedBlock();
}

void ZUNInputEmojiViewController::sendButtonTouched() {
    if (sendButtonTouchedBlock) sendButtonTouchedBlock();
}

void ZUNInputEmojiViewController::dehighlightCells() {
    for (const auto& path : collectionView_->indexPathsForSelectedItems()) {
        collectionView_->deselectItemAtIndexPath(path, true);
    }
}

std::int64_t ZUNInputEmojiViewController::longPressed(UIGestureRecognizerState state, CGPoint location,
                                                      std::int64_t oldGroupIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto shown = groups();
    std::shared_ptr<ZUNInputEmojiGroup> previous;
    if (oldGroupIndex >= 0 && oldGroupIndex < static_cast<std::int64_t>(shown.size())) previous = shown[oldGroupIndex];
    std::int64_t result = kGroupNone;
    std::shared_ptr<ZUNInputEmojiGroup> current;
    std::optional<GroupPath> path;
    NSIndexPath item;
    if (const auto found = collectionView_->indexPathForItemAtPoint(location)) {
        item = *found;
        path = groupPathForSection(item);
        if (path) {
            current = path->group;
            result = path->groupIndex;
        }
    }
    if (current != previous && previous && previous->respondsToEndLongPress()) {
        previous->endLongPress();
        dehighlightCells();
    }
    const bool over = state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerState::Cancelled ||
                      state == UIGestureRecognizerState::Failed;
    if (over && current && current->respondsToEndLongPress()) {
        current->endLongPress();
        dehighlightCells();
        result = kGroupNone;
    }
    const bool moving = state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
    if (moving && current && path) {
        const auto answer =
            current->beginLongPressAtIndexPath(path->local, collectionView_->cellForItemAtIndexPath(item));
        if (answer == true) collectionView_->selectItemAtIndexPath(item, true, UICollectionViewScrollPositionNone);
    }
    return result;
}

// MARK: Data source and delegate

NSInteger ZUNInputEmojiViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    std::int64_t total = 0;
    for (const auto& group : groups()) total += numberOfSectionsForGroup(group);
    return total;
}

NSInteger ZUNInputEmojiViewController::numberOfItemsInSection(UICollectionView& view, NSInteger section) {
    const auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, section));
    return path ? path->group->numberOfItemsInSection(view, path->local.section) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNInputEmojiViewController::cellForItemAtIndexPath(UICollectionView& view,
                                                                                          NSIndexPath indexPath) {
    const auto path = groupPathForSection(indexPath);
    if (!path) return nullptr;
    return path->group->cellForItemAtIndexPath(view, path->local, indexPath);
}

std::optional<CGSize> ZUNInputEmojiViewController::sizeForItemAtIndexPath(UICollectionView& view,
                                                                          UICollectionViewLayout& layout,
                                                                          NSIndexPath indexPath) {
    const auto path = groupPathForSection(indexPath);
    return path ? path->group->sizeForItemAtIndexPath(view, layout, path->local) : std::nullopt;
}

std::optional<UIEdgeInsets> ZUNInputEmojiViewController::insetForSectionAtIndex(UICollectionView& view,
                                                                                UICollectionViewLayout& layout,
                                                                                NSInteger section) {
    const auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, section));
    return path ? path->group->insetForSectionAtIndex(view, layout, path->local.section) : std::nullopt;
}

std::optional<CGFloat> ZUNInputEmojiViewController::minimumLineSpacingForSectionAtIndex(UICollectionView& view,
                                                                                        UICollectionViewLayout& layout,
                                                                                        NSInteger section) {
    const auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, section));
    return path ? path->group->minimumLineSpacingForSectionAtIndex(view, layout, path->local.section) : std::nullopt;
}

std::optional<CGFloat> ZUNInputEmojiViewController::minimumInteritemSpacingForSectionAtIndex(
    UICollectionView& view, UICollectionViewLayout& layout, NSInteger section) {
    const auto path = groupPathForSection(NSIndexPath::indexPathForItem(0, section));
    return path ? path->group->minimumInteritemSpacingForSectionAtIndex(view, layout, path->local.section)
                : std::nullopt;
}

bool ZUNInputEmojiViewController::shouldHighlightItemAtIndexPath(UICollectionView& view, NSIndexPath indexPath) {
    const auto path = groupPathForSection(indexPath);
    return path ? path->group->shouldHighlightItemAtIndexPath(view, path->local) : false;
}

void ZUNInputEmojiViewController::didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath indexPath) {
    if (const auto path = groupPathForSection(indexPath)) path->group->didSelectItemAtIndexPath(view, path->local);
    view.deselectItemAtIndexPath(indexPath, true);
}

void ZUNInputEmojiViewController::scrollViewDidScroll(UIScrollView&) {
    updateGroupIndicators();
}
