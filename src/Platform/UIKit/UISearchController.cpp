#include "Platform/UIKit/UISearchController.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

class UISearchController::BarLink : public PlatformSearchBarController {
public:
    explicit BarLink(UISearchController& owner) : owner_(owner) {}
    void searchBarDidBeginEditing(const std::shared_ptr<UISearchBar>&) override { owner_.activate(); }
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&) override {
        if (!owner_.active_) return;
        owner_.updateResultsVisibility();
        owner_.updateResults();
    }
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) override { owner_.deactivate(); }

private:
    UISearchController& owner_;
};

UISearchController::UISearchController(std::shared_ptr<UIViewController> searchResultsController)
    : resultsController_(std::move(searchResultsController)),
      searchBar_(std::make_shared<UISearchBar>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 44))),
      barLink_(std::make_shared<BarLink>(*this)) {
    searchBar_->platformSetSearchController(barLink_);
    setModalPresentationStyle(UIModalPresentationOverCurrentContext);
}

UISearchController::~UISearchController() = default;

void UISearchController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    dimmingView_ = std::make_shared<UIView>(root->bounds());
    dimmingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(dimmingView_);
    setView(root);
    if (resultsController_) {
        addChildViewController(resultsController_);
        auto resultsView = resultsController_->view();
        resultsView->setHidden(true);
        root->addSubview(resultsView);
        resultsController_->didMoveToParentViewController(self<UIViewController>());
    }
}

std::shared_ptr<UIViewController> UISearchController::presentationContext() const {
    std::shared_ptr<UIViewController> screen;
    for (auto v = searchBar_->superview(); v && !screen; v = v->superview()) screen = v->owningViewController();
    if (!screen) {
        auto window = UIWindow::keyWindow();
        return window ? window->rootViewController() : nullptr;
    }
    for (auto c = screen; c; c = c->parentViewController())
        if (c->definesPresentationContext()) return c;
    return screen;
}

void UISearchController::setActive(bool active) {
    ZUN_ASSERT_MAIN_THREAD();
    if (active) {
        activate();
    } else {
        deactivate();
    }
}

void UISearchController::activate() {
    if (active_) return;
    active_ = true;
    if (dismissWhenPresented_) {
        // Active again before its presentation ended: it stays.
        dismissWhenPresented_ = false;
        searchBar_->setShowsCancelButton(true, true);
        if (!searchBar_->isFirstResponderOrEditing()) searchBar_->becomeFirstResponder();
        updateResultsVisibility();
        updateResults();
        return;
    }
    auto me = self<UISearchController>();
    auto context = presentationContext();
    if (auto navigation = context ? context->navigationController() : nullptr;
        hidesNavigationBar_ && navigation && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true, true);
        hidNavigationBarOf_ = navigation;
    }
    view();
    auto d = delegate();
    if (d && d->respondsToPresentSearchController()) {
        d->presentSearchController(me);
    } else {
        if (d) d->willPresentSearchController(me);
        if (context) {
            std::weak_ptr<UISearchController> weak = me;
            context->presentViewController(me, true, [weak] {
                auto controller = weak.lock();
                if (!controller) return;
                if (controller->dismissWhenPresented_) {
                    // It ended while being presented.
                    controller->dismissWhenPresented_ = false;
                    controller->dismissPresentation();
                    return;
                }
                if (auto delegate = controller->delegate()) delegate->didPresentSearchController(controller);
            });
        }
    }
    // The bar moves into this view (now on screen) where it shows, without
    // leaving the window, so it keeps the keyboard.
    if (auto home = searchBar_->superview(); home && home != view() && view()->window()) {
        const auto& siblings = home->subviews();
        barHome_ = home;
        barHomeIndex_ = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), searchBar_) - siblings.begin());
        barHomeFrame_ = searchBar_->frame();
        CGRect onScreen = searchBar_->convertRect(searchBar_->bounds(), nullptr);
        // Its home moved up under the status bar (the navigation bar hid for
        // the search): the bar stays just below the status bar.
        if (auto app = UIApplication::sharedApplication(); app && !app->isStatusBarHidden())
            onScreen.origin.y = std::max(onScreen.origin.y, CGRectGetMaxY(app->statusBarFrame()));
        view()->addSubview(searchBar_);
        searchBar_->setFrame(onScreen);
    } else if (!home) {
        view()->addSubview(searchBar_);
    }
    searchBar_->setShowsCancelButton(true, true);
    if (!searchBar_->isFirstResponderOrEditing()) searchBar_->becomeFirstResponder();
    updateResultsVisibility();
    updateResults();
}

void UISearchController::deactivate() {
    if (!active_) return;
    active_ = false;
    auto me = self<UISearchController>();
    auto d = delegate();
    if (d) d->willDismissSearchController(me);
    searchBar_->setText(std::string());
    searchBar_->setShowsCancelButton(false, true);
    if (searchBar_->isFirstResponderOrEditing()) searchBar_->resignFirstResponder();
    updateResultsVisibility();
    updateResults();
    if (auto navigation = hidNavigationBarOf_.lock()) navigation->setNavigationBarHidden(false, true);
    hidNavigationBarOf_.reset();
    if (isBeingPresented()) {
        dismissWhenPresented_ = true;  // after the presentation has ended
    } else {
        dismissPresentation();
    }
}

void UISearchController::dismissPresentation() {
    std::weak_ptr<UISearchController> weak = self<UISearchController>();
    dismissViewControllerAnimated(true, [weak] {
        auto controller = weak.lock();
        if (!controller || controller->active_) return;
        // The bar goes home, unless someone took it elsewhere meanwhile.
        auto bar = controller->searchBar_;
        auto home = controller->barHome_.lock();
        if (home && controller->isViewLoaded() && bar->superview() == controller->view()) {
            home->insertSubview(bar, std::min(controller->barHomeIndex_, home->subviews().size()));
            bar->setFrame(controller->barHomeFrame_);
        }
        controller->barHome_.reset();
        if (auto delegate = controller->delegate()) delegate->didDismissSearchController(controller);
    });
}

void UISearchController::updateResults() {
    if (auto updater = searchResultsUpdater())
        updater->updateSearchResultsForSearchController(self<UISearchController>());
}

void UISearchController::updateResultsVisibility() {
    if (!isViewLoaded()) return;
    const bool hasText = !searchBar_->text().empty();
    dimmingView_->setBackgroundColor(dimsBackground_ && active_ && !hasText ? UIColor::colorWithWhite(0, 0.4)
                                                                            : UIColor::clearColor());
    if (!resultsController_) return;
    auto resultsView = resultsController_->view();
    const CGRect b = view()->bounds();
    CGFloat top = b.origin.y;
    if (searchBar_->superview() == view()) top = std::max(top, CGRectGetMaxY(searchBar_->frame()));
    resultsView->setFrame(CGRectMake(b.origin.x, top, b.size.width, std::max<CGFloat>(0, CGRectGetMaxY(b) - top)));
    resultsView->setHidden(!active_ || !hasText);
}
