#include "Sections/Recruitment/ViewController/ZPPostsSearchedListViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/PositionListCell.h"

namespace {

constexpr const char* kSearchedCellIdentifier = "postCell";

}  // namespace

ZPPostsSearchedListViewController::~ZPPostsSearchedListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZPPostsSearchedListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    const auto self = NSObject::self<ZPPostsSearchedListViewController>();
    table_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    table_->registerClass<PositionListCell2>(kSearchedCellIdentifier);
    table_->setDelegate(self);
    table_->setDataSource(self);
    view()->addSubview(table_);
    table_->setContentOffset(CGPointZero);
    tableFrame_ = CGRectZero;
    const auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &ZPPostsSearchedListViewController::onKeyboardFrameDidShowNotification,
                        UIKeyboardDidShowNotification);
    center->addObserver(self, &ZPPostsSearchedListViewController::onKeyboardWillHideNotification,
                        UIKeyboardWillHideNotification);
}

void ZPPostsSearchedListViewController::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (!table_) return;
    table_->setSeparatorStyle(0);
    table_->setFrame(CGRectIsEmpty(tableFrame_) ? view()->bounds() : tableFrame_);
}

void ZPPostsSearchedListViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (table_) table_->setBackgroundColor(UIColor::clearColor());
}

void ZPPostsSearchedListViewController::setListItems(std::vector<std::shared_ptr<PositionObj>> items) {
    ZUN_ASSERT_MAIN_THREAD();
    listItems_ = std::move(items);
    if (table_) table_->reloadData();
}

double ZPPostsSearchedListViewController::keyboardExtraHeight() {
    const std::string version = PlatformDevice::systemVersion();
    return PlatformNumberText::doubleValue(version) < 9 && version.find("8.4") == std::string::npos ? 64 : 0;
}

void ZPPostsSearchedListViewController::onKeyboardFrameDidShowNotification(const NSNotification& notification) {
    if (!isViewLoaded()) return;
    const CGRect keyboard =
        PlatformKeyboard::rectFromValue(notification.userInfo().value(UIKeyboardFrameEndUserInfoKey, Json()));
    CGRect frame = view()->bounds();
    frame.size.height -= keyboard.size.height + 5;
    frame.size.height += keyboardExtraHeight();
    tableFrame_ = frame;
    table_->setFrame(frame);
}

void ZPPostsSearchedListViewController::onKeyboardWillHideNotification(const NSNotification& notification) {
    if (!isViewLoaded()) return;
    CGRect frame = view()->bounds();
    frame.size.height += keyboardExtraHeight();
    tableFrame_ = frame;
    const double duration = notification.userInfo().value(UIKeyboardAnimationDurationUserInfoKey, 0.25);
    const std::weak_ptr<UITableView> table = table_;
    UIView::animateWithDuration(duration, bindWeak(table, &UITableView::setFrame, frame));
}

NSInteger ZPPostsSearchedListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(listItems_.size());
}

CGFloat ZPPostsSearchedListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    return row < listItems_.size() ? PositionListCell2::heightForPosition(*listItems_[row])
                                   : PositionListCell2::kHeight;
}

std::shared_ptr<UITableViewCell> ZPPostsSearchedListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                          NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<PositionListCell2>(
        tableView.dequeueReusableCellWithIdentifier(kSearchedCellIdentifier));
    const auto row = static_cast<size_t>(indexPath.row);
    if (row < listItems_.size()) cell->showPosition(*listItems_[row]);
    return cell;
}

void ZPPostsSearchedListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<size_t>(indexPath.row);
    if (row < listItems_.size() && resultBlock) resultBlock(listItems_[row]);
}
