#include "Sections/Shared/Comments/ViewController/ZUNCommentTableDecoration.h"

#include <cmath>
#include <vector>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentListManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNCommentListStyleSheet* decorationSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

CGFloat decorationScreenWidth() {
    return PlatformDevice::screenBounds().size.width;
}

// round(W × n / 720), halves away from zero.
CGFloat decorationScaled(CGFloat n) {
    return std::round(decorationScreenWidth() * n / 720);
}

}  // namespace

void ZUNCommentTableDecoration::attach(std::weak_ptr<UITableView> table, std::shared_ptr<ZUNCommentListManager> list,
                                       std::function<void()> emptyIndicatorTapped) {
    ZUN_ASSERT_MAIN_THREAD();
    table_ = std::move(table);
    list_ = std::move(list);
    tableViewHeaderView_ = std::make_shared<UIView>(CGRectZero);
    createEmptyIndicatorControl(std::move(emptyIndicatorTapped));
}

void ZUNCommentTableDecoration::update() {
    updateVisibleCells();
    updateEmptyIndicator();
    updateSectionHeaders();
}

void ZUNCommentTableDecoration::updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell, NSIndexPath indexPath) const {
    const auto [before, after] = list_->rowsBeforeAndAfter(indexPath);
    cell.setIsFirst(before == 0);
    cell.setIsLast(after == 0);
}

void ZUNCommentTableDecoration::updateVisibleCells() {
    auto table = table_.lock();
    if (!table) return;
    for (const auto& path : table->indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(table->cellForRowAtIndexPath(path));
        if (!cell) continue;
        updateFirstLastFlagForCell(*cell, path);
        cell->setNeedsDisplay();
    }
}

bool ZUNCommentTableDecoration::needToShowEmptyIndicator() const {
    return !list_ || list_->isEmpty();
}

void ZUNCommentTableDecoration::updateEmptyIndicator() {
    auto table = table_.lock();
    if (!table) return;
    if (suppressUpdatingEmptyIndicator) {
        table->setTableFooterView(std::make_shared<UIView>());
        return;
    }
    const bool show = needToShowEmptyIndicator();
    if (show) {
        CGRect frame = emptyTableIndicatorControl_->frame();
        frame.size.height = decorationScaled(456);
        frame.size.width = table->bounds().size.width;
        emptyTableIndicatorControl_->setFrame(frame);
        table->setTableFooterView(emptyTableIndicatorControl_);
    } else {
        table->setTableFooterView(std::make_shared<UIView>());
    }
    setZun_infiniteScrollingEnabled(*table, !show);
}

void ZUNCommentTableDecoration::createEmptyIndicatorControl(std::function<void()> tapped) {
    emptyTableIndicatorControl_ = std::make_shared<UIControl>();
    auto container = std::make_shared<UIView>();
    container->setUserInteractionEnabled(false);
    emptyTableIndicatorControl_->addSubview(container);
    auto image = std::make_shared<UIImageView>(UIImage::imageNamed("app_avatar_sofa"));
    image->setContentMode(UIViewContentModeScaleAspectFit);
    auto label = std::make_shared<UILabel>();
    label->setText("抢沙发啊！");
    label->setFont(decorationSheet()->fontOfBoldH4());
    label->setTextColor(decorationSheet()->colorOfLessDarkText());
    container->addSubview(image);
    container->addSubview(label);
    auto control = emptyTableIndicatorControl_;
    ConstraintBuilder::make(container, [&](ConstraintMaker& make) {
        make.center().equalTo(control);
        make.width().equalTo(control);
    });
    ConstraintBuilder::make(image, [&](ConstraintMaker& make) {
        make.centerX().equalTo(container);
        make.top().equalTo(container);
    });
    ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
        make.centerX().equalTo(container);
        make.top().equalTo(ViewAttribute::bottom(image)).offset(decorationScaled(20));
        make.bottom().equalTo(container);
    });
    emptyTableIndicatorControl_->addTarget(
        nullptr,
        [tapped = std::move(tapped)](const auto&) {
            if (tapped) tapped();
        },
        UIControlEventTouchUpInside);
}

void ZUNCommentTableDecoration::updateSectionHeaders() {
    auto table = table_.lock();
    if (!table || !list_) return;
    const auto& sections = list_->sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const auto& view = sections[i]->firstCellIndicatorView;
        if (!view) continue;
        if (!view->superview()) {
            table->addSubview(view);
            view->layer()->setZPosition(1);
        }
        if (sections[i]->commentModelOrUploaders.empty()) {
            view->setHidden(true);
            continue;
        }
        const CGRect first = table->rectForRowAtIndexPath(NSIndexPath{static_cast<NSInteger>(i), 0});
        view->setCenter(CGPointMake(
            decorationSheet()->userHeaderImageViewSize() * 0.5 + decorationSheet()->commentHeaderLeftMargin(),
            CGRectGetMinY(first)));
        view->setHidden(false);
    }
}

// MARK: Header

void ZUNCommentTableDecoration::setContentTableHeaderView(std::shared_ptr<UIView> view) {
    contentTableHeaderView_ = std::move(view);
    updateTableViewHeaderView();
}

void ZUNCommentTableDecoration::setCommentTitleView(std::shared_ptr<UIView> view) {
    commentTitleView_ = std::move(view);
    updateTableViewHeaderView();
}

void ZUNCommentTableDecoration::setShowCommentTitle(bool show) {
    showCommentTitle_ = show;
    updateTableViewHeaderView();
}

void ZUNCommentTableDecoration::updateTableViewHeaderView() {
    auto table = table_.lock();
    if (!table || !tableViewHeaderView_) return;
    const CGPoint offset = table->contentOffset();
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(tableViewHeaderView_->subviews())) {
        subview->removeFromSuperview();
    }
    CGFloat height = 0;
    if (contentTableHeaderView_) {
        contentTableHeaderView_->setFrame(
            CGRectMake(0, 0, decorationScreenWidth(), contentTableHeaderView_->frame().size.height));
        tableViewHeaderView_->addSubview(contentTableHeaderView_);
        height += contentTableHeaderView_->frame().size.height;
    }
    if (commentTitleView_ && showCommentTitle_) {
        commentTitleView_->setFrame(
            CGRectMake(0, height, decorationScreenWidth(), commentTitleView_->frame().size.height));
        tableViewHeaderView_->addSubview(commentTitleView_);
        height += commentTitleView_->frame().size.height;
    }
    tableViewHeaderView_->setFrame(CGRectMake(0, 0, table->bounds().size.width, height + decorationScaled(34)));
    table->setTableHeaderView(tableViewHeaderView_);
    table->setContentOffset(offset);
    updateSectionHeaders();
}

void ZUNCommentTableDecoration::showWithAnimation() {
    std::vector<std::shared_ptr<UIView>> views;
    if (commentTitleView_) views.push_back(commentTitleView_);
    if (auto table = table_.lock()) {
        for (const auto& cell : table->visibleCells()) views.push_back(cell);
    }
    if (emptyTableIndicatorControl_) views.push_back(emptyTableIndicatorControl_);
    for (const auto& view : views) view->setAlpha(0);
    UIView::animateWithDuration(
        0.35, 0, 1.0, 0, UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
        [views] {
            for (const auto& view : views) view->setAlpha(1);
        },
        nullptr);
}
