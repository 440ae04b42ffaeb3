#include "SDKs/CorvaneShare/CorvaneShareView.h"

#include <algorithm>
#include <cstdint>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

std::shared_ptr<UIColor> shareViewColorWithHex(std::uint32_t hex, CGFloat alpha = 1) {
    return UIColor::colorWithRed(static_cast<CGFloat>((hex >> 16) & 0xFF) / 255,
                                 static_cast<CGFloat>((hex >> 8) & 0xFF) / 255, static_cast<CGFloat>(hex & 0xFF) / 255,
                                 alpha);
}

// An opaque image of the size filled with the colour, at the screen's scale.
std::shared_ptr<UIImage> shareViewImageWithColor(const std::shared_ptr<UIColor>& color, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, true, 0);
    color->setFill();
    UIRectFill(CGRectMake(0, 0, size.width, size.height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

CGFloat shareViewBottom(const std::shared_ptr<UIView>& view) {
    const CGRect f = view->frame();
    return f.origin.y + f.size.height;
}

}  // namespace

CorvaneShareView::CorvaneShareView(PassKey<CorvaneShareView>, CGRect frame) : UIView(frame) {
    titleFont = UIFont::systemFontOfSize(12);
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;

    contentView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, 200));
    contentView_->setBackgroundColor(UIColor::whiteColor());
    addSubview(contentView_);
    const CGFloat panelWidth = contentView_->frame().size.width;

    topLineView_ = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, 2));
    topLineView_->setBackgroundColor(shareViewColorWithHex(0xC91E30));
    topLineView_->setHidden(true);
    contentView_->addSubview(topLineView_);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextAlignment(NSTextAlignmentLeft);
    titleLabel_->setTextColor(UIColor::blackColor());
    contentView_->addSubview(titleLabel_);

    upSeparatorView_ = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, 1));
    upSeparatorView_->setBackgroundColor(shareViewColorWithHex(0xD1D1D1));
    contentView_->addSubview(upSeparatorView_);

    gridView_ = CorvaneGridView::initWithFrame(CGRectMake(0, 0, panelWidth, 200));
    gridView_->setBackgroundColor(UIColor::whiteColor());
    gridView_->numOfColumns = static_cast<NSInteger>(numOfColumns_);
    contentView_->addSubview(gridView_);

    cancelSeparatorView_ = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, 5));
    cancelSeparatorView_->setBackgroundColor(shareViewColorWithHex(0xE7E7E7));
    for (const CGRect line : {CGRectMake(0, 0, screenWidth, 0.5), CGRectMake(0, 4.5, 320, 0.5)}) {
        auto hairline = std::make_shared<UIView>(line);
        hairline->setBackgroundColor(shareViewColorWithHex(0xD1D1D1));
        hairline->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        cancelSeparatorView_->addSubview(hairline);
    }
    contentView_->addSubview(cancelSeparatorView_);

    cancelButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    cancelButton_->setFrame(CGRectMake(0, 0, panelWidth, 44));
    cancelButton_->setBackgroundColor(UIColor::whiteColor());
    cancelButton_->setClipsToBounds(true);
    cancelButton_->setTitle("取消", UIControlStateNormal);
    cancelButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    cancelButton_->setTitleColor(shareViewColorWithHex(0x3A3A3A), UIControlStateNormal);
    cancelButton_->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
    cancelButton_->setBackgroundImage(
        shareViewImageWithColor(shareViewColorWithHex(0xF3F5F5), CGSizeMake(panelWidth, 44)),
        UIControlStateHighlighted);
    contentView_->addSubview(cancelButton_);

    setBackgroundColor(UIColor::colorWithWhite(0, 0));
}

std::shared_ptr<CorvaneShareView> CorvaneShareView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<CorvaneShareView>(PassKey<CorvaneShareView>(), frame);
    sheet->wireUp();
    return sheet;
}

void CorvaneShareView::wireUp() {
    auto me = self<CorvaneShareView>();
    std::weak_ptr<CorvaneShareView> weakSheet = me;
    gridView_->setGridViewDelegate(std::static_pointer_cast<CorvaneGridViewDelegate>(me));
    cancelButton_->addTarget(me, bindWeak(weakSheet, &CorvaneShareView::onCancelButton), UIControlEventTouchUpInside,
                             "onCancelButton");
    tapRecognizer_ =
        std::make_shared<UITapGestureRecognizer>(me, bindWeak(weakSheet, &CorvaneShareView::onTapBackgroundView));
    tapRecognizer_->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(me));
    addGestureRecognizer(tapRecognizer_);
}

std::shared_ptr<CorvaneShareView> CorvaneShareView::initWithTitle(const std::string& title,
                                                                  const std::vector<std::string>& itemTitles,
                                                                  const std::vector<std::shared_ptr<UIImage>>& images,
                                                                  ActionHandle selectedHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = initWithFrame(UIScreen::mainScreen()->bounds());
    sheet->setupWithTitle(title, itemTitles, images, std::move(selectedHandler));
    return sheet;
}

void CorvaneShareView::setupWithTitle(const std::string& shownTitle, const std::vector<std::string>& itemTitles,
                                      const std::vector<std::shared_ptr<UIImage>>& images,
                                      ActionHandle selectedHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(shownTitle);
    setupItemTitles(itemTitles, images);
    actionHandle = std::move(selectedHandler);
}

void CorvaneShareView::setupItemTitles(const std::vector<std::string>& itemTitles,
                                       const std::vector<std::shared_ptr<UIImage>>& images) {
    ZUN_ASSERT_MAIN_THREAD();
    const size_t n = std::min(itemTitles.size(), images.size());
    itemTitles_.assign(itemTitles.begin(), itemTitles.begin() + static_cast<std::ptrdiff_t>(n));
    itemImages_.assign(images.begin(), images.begin() + static_cast<std::ptrdiff_t>(n));
    itemCount_ = n;
}

bool CorvaneShareView::addItemTitles(const std::vector<std::string>& itemTitles,
                                     const std::vector<std::shared_ptr<UIImage>>& images) {
    ZUN_ASSERT_MAIN_THREAD();
    const size_t n = std::min(itemTitles.size(), images.size());
    if (n == 0) return false;
    itemTitles_.insert(itemTitles_.end(), itemTitles.begin(), itemTitles.begin() + static_cast<std::ptrdiff_t>(n));
    itemImages_.insert(itemImages_.end(), images.begin(), images.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

bool CorvaneShareView::addItemTitle(const std::optional<std::string>& itemTitle, const std::shared_ptr<UIImage>& image,
                                    const std::shared_ptr<UIImage>& highlightImage) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!itemTitle || !image) return false;
    // The pressed list may lag behind after the list operations: keep the
    // new item's pressed image at its own index.
    highlightItemImages_.resize(itemImages_.size());
    itemTitles_.push_back(*itemTitle);
    itemImages_.push_back(image);
    highlightItemImages_.push_back(highlightImage);
    return true;
}

void CorvaneShareView::removeAll() {
    ZUN_ASSERT_MAIN_THREAD();
    itemTitles_.clear();
    itemImages_.clear();
    highlightItemImages_.clear();
}

void CorvaneShareView::setItemSize(CGSize size) {
    ZUN_ASSERT_MAIN_THREAD();
    itemSize_ = size;
    gridView_->reloadData();
}

void CorvaneShareView::setTitleHeight(NSInteger height) {
    ZUN_ASSERT_MAIN_THREAD();
    titleHeight_ = height;
    gridView_->reloadData();
}

void CorvaneShareView::setNumOfColumns(unsigned long columns) {
    ZUN_ASSERT_MAIN_THREAD();
    numOfColumns_ = columns;
    gridView_->numOfColumns = static_cast<NSInteger>(columns);
    gridView_->reloadData();
}

void CorvaneShareView::layoutGridView() {
    const CGFloat rows = static_cast<CGFloat>(gridView_->numOfRows);
    const CGFloat height = (itemSize_.height + kRowSpace) * rows + kRowSpace;
    CGRect frame = gridView_->frame();
    if (height > kMaximumGridHeight) {
        frame.size.height = kMaximumGridHeight;
        gridView_->setScrollEnabled(true);
    } else {
        frame.size.height = height;
        gridView_->setScrollEnabled(false);
    }
    if (frame.size.height != gridView_->frame().size.height) gridView_->setFrame(frame);
}

void CorvaneShareView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGFloat p = contentView_->frame().size.width;
    topLineView_->setFrame(CGRectMake(0, 0, p, 1));
    titleLabel_->setFrame(CGRectMake(20, shareViewBottom(topLineView_), p - 40, 40));
    upSeparatorView_->setFrame(CGRectMake(1, shareViewBottom(titleLabel_), p - 2, 0.5));
    const CGFloat gridTop = shareViewBottom(upSeparatorView_) + 1;
    const CGRect gridFrame = gridView_->frame();
    if (gridFrame.origin.y != gridTop || gridFrame.size.width != p)
        gridView_->setFrame(CGRectMake(0, gridTop, p, gridFrame.size.height));
    gridView_->numberOfRowsInSection(*gridView_, 0);  // fits the columns to the width and counts the rows
    layoutGridView();
    cancelSeparatorView_->setFrame(CGRectMake(0, shareViewBottom(gridView_) + 1, p, 3));
    cancelButton_->setFrame(CGRectMake(0, shareViewBottom(cancelSeparatorView_), p, 44));
    const CGFloat panelHeight = titleLabel_->frame().size.height + gridView_->frame().size.height +
                                cancelSeparatorView_->frame().size.height + cancelButton_->frame().size.height + 2 + 3;
    contentView_->setFrame(CGRectMake(0, bounds().size.height - panelHeight, p, panelHeight));
}

std::shared_ptr<UIView> CorvaneShareView::topView() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto windows = UIApplication::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->windowLevel() == UIWindowLevelNormal) return *it;
    return nullptr;
}

void CorvaneShareView::showInview(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!superview()) {
        auto host = view ? view : topView();
        if (host) host->addSubview(self<CorvaneShareView>());
    }
    gridView_->reloadData();
    if (auto host = superview()) {
        const CGRect b = host->bounds();
        setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
    }
    setNeedsLayout();
    layoutIfNeeded();
    const CGRect resting = contentView_->frame();
    const CGFloat width = bounds().size.width;
    contentView_->setFrame(CGRectMake(0, resting.origin.y + resting.size.height, width, resting.size.height));
    std::weak_ptr<CorvaneShareView> weakSheet = self<CorvaneShareView>();
    UIView::animateWithDuration(kSlideDuration, [weakSheet, resting, width] {
        auto sheet = weakSheet.lock();
        if (!sheet) return;
        sheet->contentView_->setFrame(CGRectMake(resting.origin.x, resting.origin.y, width, resting.size.height));
        sheet->setNeedsLayout();
        sheet->layoutIfNeeded();
        sheet->gridView_->reloadData();
        sheet->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
    });
}

void CorvaneShareView::dismissShareViewWithIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect resting = contentView_->frame();
    std::weak_ptr<CorvaneShareView> weakSheet = self<CorvaneShareView>();
    UIView::animateWithDuration(
        kSlideDuration,
        [weakSheet, resting] {
            auto sheet = weakSheet.lock();
            if (!sheet) return;
            sheet->contentView_->setFrame(
                CGRectMake(0, resting.origin.y + resting.size.height, resting.size.width, resting.size.height));
            sheet->setBackgroundColor(UIColor::colorWithWhite(0, 0));
        },
        [weakSheet, index](bool) {
            auto sheet = weakSheet.lock();
            if (!sheet) return;
            sheet->removeFromSuperview();
            if (sheet->actionHandle) {
                auto handle = sheet->actionHandle;  // the handler may replace it
                handle(index);
            }
        });
}

void CorvaneShareView::onPanHandler(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recognizer) return;
    const auto state = recognizer->state();
    if (state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled) dismiss();
}

bool CorvaneShareView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    const CGPoint point = recognizer->locationInView(self<CorvaneShareView>());
    return !CGRectContainsPoint(contentView_->frame(), point);
}

NSInteger CorvaneShareView::numberOfCellsOfGridView(CorvaneGridView&) {
    return static_cast<NSInteger>(itemTitles_.size());
}

std::shared_ptr<CorvaneGridViewCell> CorvaneShareView::cellForGridIndex(CorvaneGridView& gridView,
                                                                        const CorvaneGridViewIndex& index) {
    auto cell = gridView.dequeueReusableCell();
    if (!cell) cell = CorvaneGridViewCell::initWithCellStyle(1);
    const size_t i = static_cast<size_t>(index.rowIndex * gridView.numOfColumns + index.columnIndex);
    const auto image = i < itemImages_.size() ? itemImages_[i] : nullptr;
    auto pressed = i < highlightItemImages_.size() ? highlightItemImages_[i] : nullptr;
    if (!pressed) pressed = image;
    if (auto icon = cell->iconImageView()) {
        icon->setImage(image);
        icon->setHighlightedImage(pressed);
    }
    cell->normalImage = image;
    cell->highlightImage = pressed;
    if (auto label = cell->label()) {
        label->setText(i < itemTitles_.size() ? itemTitles_[i] : std::string());
        label->setFont(titleFont);
    }
    return cell;
}

void CorvaneShareView::didSelectCell(CorvaneGridView& gridView, const std::shared_ptr<CorvaneGridViewCell>& cell) {
    cell->setBSelected(false);
    const NSInteger row = cell->gridIndex ? cell->gridIndex->rowIndex : 0;
    const NSInteger column = cell->gridIndex ? cell->gridIndex->columnIndex : 0;
    dismissShareViewWithIndex(row * gridView.numOfColumns + column);
}
