/*
 * Gives table and collection screens the same page behaviour as the plain screen base, which
 * neither can inherit because each already derives from its own platform controller. The
 * constructors run the shared initialisation, and the appearance overrides run the platform's step
 * first and then pass the screen to the shared bar-style functions. The table base also swaps in
 * its own table while the view loads, before viewDidLoad adjusts it.
 */
#include "General/BaseControllers/ZUNUITableViewController.h"

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

ZUNUITableViewController::ZUNUITableViewController(UITableViewStyle style) : UITableViewController(style) {
    viewControllerInitialize(*this);
}

// Null when the installed table is of another class, for example after a subclass has called
// setTableView with a plain one, so check the result before using it.
std::shared_ptr<ZUNUITableView> ZUNUITableViewController::zunTableView() {
    return std::dynamic_pointer_cast<ZUNUITableView>(tableView());
}

// Only raises the flag and runs the completion; the button itself is not made here. The placing
// function may be installed before or after this call, since both are looked up again on each
// layout pass.
void ZUNUITableViewController::addScrollSwitchButtonWithCompletion(const std::function<void()>& completion) {
    isAddScrollSwitchButton = true;
    if (completion) completion();
}

void ZUNUITableViewController::viewDidLayoutSubviews() {
    UITableViewController::viewDidLayoutSubviews();
    if (isAddScrollSwitchButton && adjustScrollSwitchButtonFrame) adjustScrollSwitchButtonFrame();
}

void ZUNUITableViewController::loadView() {
    UITableViewController::loadView();
    auto table = std::make_shared<ZUNUITableView>(CGRectZero, style());
    // shared_from_this needs the screen to be owned by a shared_ptr already, so the view must not
    // be loaded from a constructor. A cast to an interface the object does not implement gives
    // null.
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    setTableView(table);
    setEdgesForExtendedLayout(UIRectEdgeAll);
    setExtendedLayoutIncludesOpaqueBars(true);
    setAutomaticallyAdjustsScrollViewInsets(true);
}

void ZUNUITableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    tableView()->setShowsHorizontalScrollIndicator(false);
    tableView()->setShowsVerticalScrollIndicator(false);
    ZUNLogPageView(title());
}

void ZUNUITableViewController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    applyStyleWhenViewWillAppear(*this, animated);
}

void ZUNUITableViewController::viewDidAppear(bool animated) {
    UITableViewController::viewDidAppear(animated);
    applyStyleWhenViewDidAppear(*this, animated);
}

void ZUNUITableViewController::viewWillDisappear(bool animated) {
    UITableViewController::viewWillDisappear(animated);
    applyStyleWhenViewWillDisappear(*this, animated);
    ZUNProgressHUD::dismiss();
}

UIStatusBarStyle ZUNUITableViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}

ZUNUICollectionViewController::ZUNUICollectionViewController(std::shared_ptr<UICollectionViewLayout> layout)
    : UICollectionViewController(std::move(layout)) {
    viewControllerInitialize(*this);
}

void ZUNUICollectionViewController::viewDidLoad() {
    UICollectionViewController::viewDidLoad();
    // The layout flags are set here because this class keeps the platform's collection view and
    // has no loadView of its own.
    setEdgesForExtendedLayout(UIRectEdgeAll);
    setExtendedLayoutIncludesOpaqueBars(true);
    ZUNLogPageView(title());
}

void ZUNUICollectionViewController::viewWillAppear(bool animated) {
    UICollectionViewController::viewWillAppear(animated);
    applyStyleWhenViewWillAppear(*this, animated);
}

void ZUNUICollectionViewController::viewDidAppear(bool animated) {
    UICollectionViewController::viewDidAppear(animated);
    applyStyleWhenViewDidAppear(*this, animated);
}

void ZUNUICollectionViewController::viewWillDisappear(bool animated) {
    UICollectionViewController::viewWillDisappear(animated);
    applyStyleWhenViewWillDisappear(*this, animated);
    ZUNProgressHUD::dismiss();
}

UIStatusBarStyle ZUNUICollectionViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}
