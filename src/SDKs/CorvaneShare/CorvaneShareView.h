#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIView.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"

class UIButton;
class UIFont;
class UIImage;
class UILabel;

// The share SDK's bottom sheet: a dimmed backdrop over its host view and a
// white panel that slides up from the bottom edge with a title, a grid of
// targets (icon and title each) and a cancel button. A target, the cancel
// button or a tap on the backdrop slides the panel down (0.3 s) and then
// reports the chosen item index, or -1, to actionHandle. The sheet is made
// once and reused: between shares it is detached from any view.
//
// Items are three parallel lists (titles, images, images shown while
// pressed). The list operations do not extend the pressed list; an item
// without a pressed image shows its normal image while pressed.
//
// Panel layout (P the panel's width): the title row (40 high, after a 1-point
// top line), a hairline, the grid ((item height + 10) × rows + 10, at most
// 350 and scrolling beyond), a 3-point band and the 44-point cancel button:
// the grid's height + 92 in all, pinned to the bottom of the sheet.
//
// Main thread only.
class CorvaneShareView : public UIView, public UIGestureRecognizerDelegate, public CorvaneGridViewDelegate {
public:
    using ActionHandle = std::function<void(NSInteger index)>;

    static std::shared_ptr<CorvaneShareView> initWithFrame(CGRect frame);
    // initWithFrame with the main screen's bounds, then setupWithTitle.
    static std::shared_ptr<CorvaneShareView> initWithTitle(const std::string& title,
                                                           const std::vector<std::string>& itemTitles,
                                                           const std::vector<std::shared_ptr<UIImage>>& images,
                                                           ActionHandle selectedHandler);

    // The shown title, the first n titles and images as the items (n the
    // smaller count) and the callback. The pressed list stays as it was.
    void setupWithTitle(const std::string& title, const std::vector<std::string>& itemTitles,
                        const std::vector<std::shared_ptr<UIImage>>& images, ActionHandle selectedHandler);
    void setupItemTitles(const std::vector<std::string>& itemTitles,
                         const std::vector<std::shared_ptr<UIImage>>& images);
    // False when the smaller count is 0; else appends that many.
    bool addItemTitles(const std::vector<std::string>& itemTitles, const std::vector<std::shared_ptr<UIImage>>& images);
    // False without a title or an image.
    bool addItemTitle(const std::optional<std::string>& title, const std::shared_ptr<UIImage>& image,
                      const std::shared_ptr<UIImage>& highlightImage);
    void removeAll();

    const std::vector<std::string>& itemTitles() const { return itemTitles_; }
    const std::vector<std::shared_ptr<UIImage>>& itemImages() const { return itemImages_; }
    const std::vector<std::shared_ptr<UIImage>>& highlightItemImages() const { return highlightItemImages_; }
    size_t itemCount() const { return itemCount_; }

    // Settings; the setters reload the grid.
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    NSInteger titleHeight() const { return titleHeight_; }
    void setTitleHeight(NSInteger height);
    unsigned long numOfColumns() const { return numOfColumns_; }
    void setNumOfColumns(unsigned long columns);
    std::shared_ptr<UIFont> titleFont;
    // Stored only: the shown title comes from the set-up call.
    std::string title;
    ActionHandle actionHandle;

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& upSeparatorView() const { return upSeparatorView_; }
    const std::shared_ptr<CorvaneGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<UIView>& cancelSeparatorView() const { return cancelSeparatorView_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }

    // Adds the sheet to view (or, for none, to topView()) unless it is in a
    // view already, and slides the panel up. Without either the sheet stays
    // detached and nothing is reported later.
    void showInview(const std::shared_ptr<UIView>& view);
    void dismiss() { dismissShareViewWithIndex(-1); }
    // Slides the panel down, removes the sheet, then reports index.
    void dismissShareViewWithIndex(NSInteger index);
    void onCancelButton() { dismiss(); }
    void onTapBackgroundView() { dismiss(); }
    // Dismisses when the gesture ended or was cancelled (the sheet attaches
    // no pan recogniser of its own).
    void onPanHandler(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    // The application's topmost window of normal level; null when none.
    static std::shared_ptr<UIView> topView();

    void layoutSubviews() override;

    // Backdrop taps only: a gesture begins only outside the panel.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override;

    // Grid delegate.
    NSInteger numberOfCellsOfGridView(CorvaneGridView& gridView) override;
    std::shared_ptr<CorvaneGridViewCell> cellForGridIndex(CorvaneGridView& gridView,
                                                          const CorvaneGridViewIndex& index) override;
    CGFloat widthForColumnAt(CorvaneGridView&, NSInteger) override { return itemSize_.width; }
    std::optional<CGFloat> heightForRowAt(CorvaneGridView&, NSInteger) override { return itemSize_.height; }
    CGFloat spaceForRowAt(CorvaneGridView&, NSInteger) override { return kRowSpace; }
    std::optional<CGFloat> titleHeightForCellGridIndex(CorvaneGridView&, const CorvaneGridViewIndex&) override {
        return static_cast<CGFloat>(titleHeight_);
    }
    CGFloat spaceForCellGridIndex(CorvaneGridView&, const CorvaneGridViewIndex&) override { return kRowSpace; }
    void didSelectCell(CorvaneGridView& gridView, const std::shared_ptr<CorvaneGridViewCell>& cell) override;

    static constexpr CGFloat kRowSpace = 10;
    static constexpr CGFloat kMaximumGridHeight = 350;
    static constexpr double kSlideDuration = 0.3;

    // Public for make_shared; use initWithFrame.
    CorvaneShareView(PassKey<CorvaneShareView>, CGRect frame);

private:
    void wireUp();
    void layoutGridView();

    CGSize itemSize_{80, 80};
    NSInteger titleHeight_ = 12;
    unsigned long numOfColumns_ = 4;
    std::vector<std::string> itemTitles_;
    std::vector<std::shared_ptr<UIImage>> itemImages_;
    std::vector<std::shared_ptr<UIImage>> highlightItemImages_;
    size_t itemCount_ = 0;

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> upSeparatorView_;
    std::shared_ptr<CorvaneGridView> gridView_;
    std::shared_ptr<UIView> cancelSeparatorView_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIGestureRecognizer> tapRecognizer_;
};
