#include "General/Lists/Search/ZUNSearchController.h"

#include "General/Controls/UIView+Snapshot.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNSearchController> ZUNSearchController::initWithSearchResultsController(
    const std::shared_ptr<UIViewController>& searchResultsController) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!searchResultsController) return nullptr;
    return std::make_shared<ZUNSearchController>(searchResultsController);
}

ZUNSearchController::ZUNSearchController(std::shared_ptr<UIViewController> searchResultsController)
    : searchResultsController_(std::move(searchResultsController)) {}

void ZUNSearchController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
}

void ZUNSearchController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (searchBar_) searchBar_->becomeFirstResponder();
}

void ZUNSearchController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    // A presentation puts the view into its window only after viewWillAppear.
    if (searchBar_ && !searchBar_->isFirstResponderOrEditing()) searchBar_->becomeFirstResponder();
}

void ZUNSearchController::setBackgroundImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    backgroundImage_ = std::move(image);
    if (isViewLoaded() && backgroundImageView_) backgroundImageView_->setImage(backgroundImage_);
}

void ZUNSearchController::initializeBackgroundImage() {
    backgroundImageView_ = std::make_shared<UIImageView>(CGRectZero);
    view()->addSubview(backgroundImageView_);
    ConstraintBuilder::make(backgroundImageView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
    backgroundImageView_->setImage(backgroundImage_);
}

void ZUNSearchController::createComponents() {
    initializeBackgroundImage();
    auto root = view();
    searchBar_ = std::make_shared<UISearchBar>(CGRectZero);
    searchBar_->setShowsCancelButton(true);
    searchBar_->setDelegate(std::dynamic_pointer_cast<UISearchBarDelegate>(shared_from_this()));
    root->addSubview(searchBar_);
    ConstraintBuilder::make(searchBar_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root));
        make.trailing().equalTo(ViewAttribute::trailing(root));
        make.top().equalTo(ViewAttribute::top(root)).offset(20);
    });
    addChildViewController(searchResultsController_);
    auto results = searchResultsController_->view();
    root->addSubview(results);
    ConstraintBuilder::make(results, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root));
        make.trailing().equalTo(ViewAttribute::trailing(root));
        make.bottom().equalTo(ViewAttribute::bottom(root));
        make.top().equalTo(ViewAttribute::bottom(searchBar_)).offset(8);
    });
    searchResultsController_->didMoveToParentViewController(self<UIViewController>());
}

void ZUNSearchController::presentedByViewController(const std::shared_ptr<UIViewController>& presenting,
                                                    bool embededInNavigationController) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!presenting) return;
    if (auto snapshot = snapshotImage(presenting->view())) setBackgroundImage(applyDarkEffect(*snapshot));
    auto me = self<UIViewController>();
    if (embededInNavigationController) {
        auto navigation = ZUNUINavigationController::initWithRootViewController(me);
        navigation->setNavigationBarHidden(true);
        navigation->setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
        presenting->presentViewController(navigation, true, nullptr);
    } else {
        setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
        presenting->presentViewController(me, true, nullptr);
    }
}

void ZUNSearchController::embededInView(const std::shared_ptr<UIView>& superview) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!superview) return;
    embedingSuperview_ = superview;
    auto own = view();
    superview->addSubview(own);
    ConstraintBuilder::make(own, [&](ConstraintMaker& make) { make.edges().equalTo(superview); });
    own->setHidden(true);
    superview->setNeedsLayout();
}

void ZUNSearchController::crossDissolve(bool visible) {
    auto own = view();
    UIView::transitionWithView(
        own, 0.5, UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews,
        [own, visible] { own->setHidden(!visible); }, nullptr);
}

void ZUNSearchController::show() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!embedingSuperview_) return;
    embedingSuperview_->bringSubviewToFront(view());
    crossDissolve(true);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void ZUNSearchController::hide() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!embedingSuperview_) return;
    crossDissolve(false);
}

void ZUNSearchController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) {
    if (auto presenting = presentingViewController()) {
        presenting->dismissViewControllerAnimated(true, nullptr);
    } else if (embedingSuperview_) {
        hide();
    }
}

void ZUNSearchController::searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    if (searchBar) searchBar->resignFirstResponder();
}
