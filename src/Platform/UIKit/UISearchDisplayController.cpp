#include "Platform/UIKit/UISearchDisplayController.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

// The bar's events reach the controller through this link, which the
// controller owns (the bar holds it weakly).
class UISearchDisplayController::BarLink : public PlatformSearchBarController {
public:
    explicit BarLink(UISearchDisplayController& owner) : owner_(owner) {}
    void searchBarDidBeginEditing(const std::shared_ptr<UISearchBar>&) override { owner_.barDidBeginEditing(); }
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&) override { owner_.barTextDidChange(); }
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) override { owner_.barCancelled(); }

private:
    UISearchDisplayController& owner_;
};

namespace {
// The dimmed contents: a tap ends the search.
class SearchDisplayDimmingView : public UIControl {
public:
    SearchDisplayDimmingView() { setBackgroundColor(UIColor::colorWithWhite(0, 0.4)); }
};

std::string searchDisplayNoResultsText() {
    return PlatformDevice::speaksChinese() ? "无结果" : "No Results";
}

// The subview of container that holds view (view itself when it is one);
// null when view is not inside container.
std::shared_ptr<UIView> searchDisplayChildHolding(const std::shared_ptr<UIView>& container,
                                                  std::shared_ptr<UIView> view) {
    while (view && view->superview() != container) view = view->superview();
    return view;
}

// Adds view to container, below the subview holding the bar when there is one.
void searchDisplayInsertBelowBar(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& view,
                                 const std::shared_ptr<UIView>& bar) {
    if (auto holder = searchDisplayChildHolding(container, bar); holder && holder != view) {
        container->insertSubviewBelowSubview(view, holder);
    } else {
        container->addSubview(view);
    }
}
}  // namespace

UISearchDisplayController::UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar,
                                                     const std::shared_ptr<UIViewController>& contentsController)
    : searchBar_(std::move(searchBar)), contents_(contentsController), barLink_(std::make_shared<BarLink>(*this)) {
    if (searchBar_) searchBar_->platformSetSearchController(barLink_);
    if (contentsController) contentsController->platformSetSearchDisplayController(this);
}

UISearchDisplayController::~UISearchDisplayController() {
    if (auto contents = contents_.lock()) contents->platformClearSearchDisplayController(this);
    if (resultsTable_ && resultsShown_) resultsTable_->removeFromSuperview();
    if (dimmingView_) dimmingView_->removeFromSuperview();
}

void UISearchDisplayController::setDelegate(const std::shared_ptr<UISearchDisplayDelegate>& delegate) {
    delegate_ = delegate;
}

void UISearchDisplayController::setSearchResultsDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    if (resultsTable_) resultsTable_->setDataSource(dataSource);
}

void UISearchDisplayController::setSearchResultsDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    if (resultsTable_) resultsTable_->setDelegate(delegate);
}

std::shared_ptr<UITableView> UISearchDisplayController::searchResultsTableView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!resultsTable_) {
        resultsTable_ = std::make_shared<UITableView>(areaBelowBar(), UITableViewStylePlain);
        resultsTable_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (auto source = dataSource_.lock()) resultsTable_->setDataSource(source);
        if (auto tableDelegate = tableDelegate_.lock()) resultsTable_->setDelegate(tableDelegate);
        if (auto d = delegate())
            d->searchDisplayControllerDidLoadSearchResultsTableView(self<UISearchDisplayController>(), resultsTable_);
    }
    return resultsTable_;
}

CGRect UISearchDisplayController::areaBelowBar() const {
    auto contents = contents_.lock();
    if (!contents || !contents->isViewLoaded()) return CGRectZero;
    auto view = contents->view();
    CGRect area = view->bounds();
    if (!searchBar_ || !searchDisplayChildHolding(view, searchBar_)) return area;
    const CGFloat barBottom = CGRectGetMaxY(searchBar_->convertRect(searchBar_->bounds(), view));
    const CGFloat top = std::max(area.origin.y, barBottom);
    area.size.height = std::max<CGFloat>(0, CGRectGetMaxY(area) - top);
    area.origin.y = top;
    return area;
}

void UISearchDisplayController::afterAnimation(
    bool animated, void (UISearchDisplayDelegate::*call)(const std::shared_ptr<UISearchDisplayController>&)) {
    const std::uint64_t generation = ++transitionGeneration_;
    std::weak_ptr<UISearchDisplayController> weak = self<UISearchDisplayController>();
    auto finish = [weak, generation, call] {
        auto me = weak.lock();
        if (!me || me->transitionGeneration_ != generation) return;
        if (auto d = me->delegate()) ((*d).*call)(me);
    };
    if (!animated) {
        finish();
        return;
    }
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kAnimationDuration * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(finish));
}

void UISearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (visible == active_) return;
    auto me = self<UISearchDisplayController>();
    auto contents = contents_.lock();
    if (visible) {
        if (auto d = delegate()) d->searchDisplayControllerWillBeginSearch(me);
        active_ = true;
        if (searchBar_) searchBar_->setShowsCancelButton(true, animated);
        if (auto navigation = contents ? contents->navigationController() : nullptr;
            navigation && !navigation->isNavigationBarHidden()) {
            navigation->setNavigationBarHidden(true, animated);
            hidNavigationBar_ = true;
        }
        if (contents) {
            if (!dimmingView_) {
                auto dimming = std::make_shared<SearchDisplayDimmingView>();
                dimming->addTarget(
                    nullptr,
                    [weak = std::weak_ptr<UISearchDisplayController>(me)](const std::shared_ptr<UIControl>&) {
                        if (auto controller = weak.lock(); controller && controller->isActive())
                            controller->setActive(false, true);
                    },
                    UIControlEventTouchUpInside);
                dimmingView_ = dimming;
            }
            const auto container = contents->view();
            if (auto holder = searchDisplayChildHolding(container, searchBar_); holder && holder != container) {
                const auto& siblings = container->subviews();
                const auto at = std::find(siblings.begin(), siblings.end(), holder);
                if (at != siblings.end() && at + 1 != siblings.end()) {
                    liftedBarHolder_ = holder;
                    liftedBarHolderIndex_ = static_cast<size_t>(at - siblings.begin());
                    container->bringSubviewToFront(holder);
                }
            }
            dimmingView_->setFrame(areaBelowBar());
            searchDisplayInsertBelowBar(container, dimmingView_, searchBar_);
        }
        updateResultsShown();
        if (searchBar_ && !searchBar_->isFirstResponderOrEditing()) searchBar_->becomeFirstResponder();
        afterAnimation(animated, &UISearchDisplayDelegate::searchDisplayControllerDidBeginSearch);
        return;
    }
    if (auto d = delegate()) d->searchDisplayControllerWillEndSearch(me);
    active_ = false;
    updateResultsShown();
    if (dimmingView_) dimmingView_->removeFromSuperview();
    if (auto holder = liftedBarHolder_.lock(); holder && contents && holder->superview() == contents->view()) {
        contents->view()->insertSubview(holder, liftedBarHolderIndex_);
    }
    liftedBarHolder_.reset();
    if (searchBar_) {
        searchBar_->setShowsCancelButton(false, animated);
        if (searchBar_->isFirstResponderOrEditing()) searchBar_->resignFirstResponder();
    }
    if (hidNavigationBar_) {
        hidNavigationBar_ = false;
        if (auto navigation = contents ? contents->navigationController() : nullptr)
            navigation->setNavigationBarHidden(false, animated);
    }
    afterAnimation(animated, &UISearchDisplayDelegate::searchDisplayControllerDidEndSearch);
}

void UISearchDisplayController::updateResultsShown() {
    const bool show = active_ && searchBar_ && !searchBar_->text().empty() && contents_.lock();
    if (show == resultsShown_) return;
    auto me = self<UISearchDisplayController>();
    auto table = searchResultsTableView();
    auto d = delegate();
    if (show) {
        if (d) d->searchDisplayControllerWillShowSearchResultsTableView(me, table);
        auto contents = contents_.lock();
        table->setFrame(areaBelowBar());
        searchDisplayInsertBelowBar(contents->view(), table, searchBar_);
        resultsShown_ = true;
        updateNoResultsLabel();
        if (d) d->searchDisplayControllerDidShowSearchResultsTableView(me, table);
    } else {
        if (d) d->searchDisplayControllerWillHideSearchResultsTableView(me, table);
        table->removeFromSuperview();
        resultsShown_ = false;
        if (d) d->searchDisplayControllerDidHideSearchResultsTableView(me, table);
    }
}

void UISearchDisplayController::updateNoResultsLabel() {
    if (!resultsTable_) return;
    // Section 0 first: asking loads a table that has not loaded yet.
    NSInteger rows = resultsTable_->numberOfRowsInSection(0);
    for (NSInteger section = 1; section < resultsTable_->numberOfSections(); ++section)
        rows += resultsTable_->numberOfRowsInSection(section);
    const bool none = rows == 0 && searchBar_ && !searchBar_->text().empty();
    if (!none) {
        if (noResultsLabel_) noResultsLabel_->setHidden(true);
        return;
    }
    if (!noResultsLabel_) {
        noResultsLabel_ = std::make_shared<UILabel>();
        noResultsLabel_->setTextAlignment(NSTextAlignmentCenter);
        noResultsLabel_->setTextColor(UIColor::grayColor());
    }
    const CGRect b = resultsTable_->bounds();
    noResultsLabel_->setFrame(CGRectMake(0, b.size.height / 2 - 20, b.size.width, 40));
    noResultsLabel_->setText(searchDisplayNoResultsText());
    noResultsLabel_->setHidden(false);
    if (noResultsLabel_->superview() != resultsTable_) resultsTable_->addSubview(noResultsLabel_);
}

void UISearchDisplayController::barDidBeginEditing() {
    if (!active_) setActive(true, true);
}

void UISearchDisplayController::barTextDidChange() {
    if (!active_) return;
    auto me = self<UISearchDisplayController>();
    const std::string text = searchBar_->text();
    bool reload = true;
    if (auto d = delegate()) reload = d->searchDisplayControllerShouldReloadTableForSearchString(me, text);
    if (reload) {
        searchResultsTableView()->reloadData();
        if (resultsShown_) updateNoResultsLabel();
    }
    updateResultsShown();
}

void UISearchDisplayController::barCancelled() {
    if (!active_) return;
    searchBar_->setText(std::string());
    setActive(false, true);
}
