#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

class UIButton;
class UIPageControl;
class UIScrollView;
class UISegmentedControl;
class ZUNEmojiPack;
class ZUNInputEmojiGroup;
class ZUNUICollectionView;

// The emoji keyboard of the composers: every emoji group as one horizontally
// paged grid (a page is a section; the groups' pages lie end to end), a page
// control for the visible group's pages, and a bottom bar with a segment per
// group and a send button. It holds no text: picks are reported through the
// blocks and the composer inserts, deletes or sends.
//
// Groups: one inline group per inline pack, the character emojis, then one
// sticker group per sticker pack (shown only while emoticon() is true). Make
// it with create() (the view is loaded at once). Main thread only.
class ZUNInputEmojiViewController : public ZUNUIViewController,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegateFlowLayout {
public:
    using CharEmojiPickedBlock =
        std::function<void(const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack)>;
    using EmoticonEmojiPickedBlock = std::function<void(const std::shared_ptr<ZUNEmojiPack>& pack, std::int64_t index)>;

    static std::shared_ptr<ZUNInputEmojiViewController> create();
    explicit ZUNInputEmojiViewController(PassKey<ZUNInputEmojiViewController>);

    bool emoticon() const { return emoticon_; }
    void setEmoticon(bool emoticon);
    std::string sendButtonTitle() const;
    void setSendButtonTitle(const std::string& title);
    // Whether the visible group's picks go into the text view.
    bool currentInputtingToTextView() const;
    void reloadData();

    // A picked text (a character emoji, or an inline tag with its U+200B) and
    // the inline pack it came from (null for character emojis).
    CharEmojiPickedBlock charEmojiPickedBlock;
    std::function<void()> backspacePickedBlock;
    std::function<void()> sendButtonTouchedBlock;
    EmoticonEmojiPickedBlock emoticonEmojiPickedBlock;
    // The visible group changed by scrolling, or a group segment was tapped.
    std::function<void()> currentEmojiGroupChangedBlock;

    const std::vector<std::shared_ptr<ZUNInputEmojiGroup>>& allGroups() const { return allGroups_; }
    std::vector<std::shared_ptr<ZUNInputEmojiGroup>> groups() const;
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<UIView>& bottomBarView() const { return bottomBarView_; }
    const std::shared_ptr<UIScrollView>& bottomBarScrollView() const { return bottomBarScrollView_; }
    const std::shared_ptr<UISegmentedControl>& emojiGroupSegmentedControl() const {
        return emojiGroupSegmentedControl_;
    }
    const std::array<std::shared_ptr<UIView>, 4>& emojiGroupSegmentedControlSeperatorLineViews() const {
        return separatorLineViews_;
    }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }

    // A collection index path as (group, page within the group, item); none
    // past the last group.
    std::optional<std::array<std::int64_t, 3>> indexPathForIndexPathInCollectionView(NSIndexPath indexPath) const;
    std::int64_t numberOfSectionsForGroup(const std::shared_ptr<ZUNInputEmojiGroup>& group) const;
    // The long-press step: called at each state change of the recognizer with
    // the finger's point in the collection view and the group index the call
    // before answered (kZUNInputEmojiGroupNone at first).
    std::int64_t longPressed(UIGestureRecognizerState state, CGPoint location, std::int64_t oldGroupIndex);
    static constexpr std::int64_t kGroupNone = -1;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // Data source and delegate.
    NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                       NSInteger section) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               NSInteger section) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    NSInteger section) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void createGroups();
    void createComponents();
    void updateGroupSegments();
    void updateGroupIndicators();
    void updateEmojiGroupSegmentedControlSeperatorViews();
    void emojiGroupSegmentedControlValueChanged();
    void sendButtonTouched();
    void dehighlightCells();
    struct GroupPath {
        std::shared_ptr<ZUNInputEmojiGroup> group;
        std::int64_t groupIndex = 0;
        NSIndexPath local;
    };
    std::optional<GroupPath> groupPathForSection(NSIndexPath indexPath) const;
    void charPicked(const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack);

    bool emoticon_ = true;
    std::vector<std::shared_ptr<ZUNInputEmojiGroup>> allGroups_;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::shared_ptr<UIView> bottomBarView_;
    std::shared_ptr<UIScrollView> bottomBarScrollView_;
    std::shared_ptr<UISegmentedControl> emojiGroupSegmentedControl_;
    std::array<std::shared_ptr<UIView>, 4> separatorLineViews_;
    std::shared_ptr<UIButton> sendButton_;
    std::int64_t longPressGroupIndex_ = kGroupNone;
};
