#include "Sections/Recruitment/View/HRListView.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

namespace {

constexpr double kRow = 44;
constexpr double kGap = 5;
constexpr double kAnimation = 0.3;
const char* const kListCellIdentifier = "HRListViewCell";

std::shared_ptr<HRListView>& currentList() {
    static std::shared_ptr<HRListView> list;
    return list;
}

}  // namespace

ListItemCell::ListItemCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textLabel()->setTextAlignment(NSTextAlignmentCenter);
    textLabel()->setFont(theme->font);
    textLabel()->setTextColor(theme->titleColor);
    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(theme->buttonColor());
    addSubview(bottomLine_);
}

void ListItemCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    bottomLine_->setFrame(CGRectMake(size.width * 0.1, size.height - 1, size.width * 0.8, 1));
}

HRListView::HRListView(PassKey<HRListView>, CGRect frame) : UIView(frame) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    tapArea_ = std::make_shared<UIView>(bounds());
    tapArea_->setBackgroundColor(UIColor::clearColor());
    addSubview(tapArea_);
    panel_ = std::make_shared<UIView>();
    panel_->setBackgroundColor(UIColor::whiteColor());
    panel_->layer()->setCornerRadius(5);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
    titleLab_ = std::make_shared<UILabel>();
    titleLab_->setFont(theme->smallFont);
    titleLab_->setTextColor(theme->grayTextColor);
    titleLab_->setBackgroundColor(UIColor::clearColor());
    titleLab_->setTextAlignment(NSTextAlignmentCenter);
    panel_->addSubview(titleLab_);
    separator_ = std::make_shared<UIView>();
    separator_->setBackgroundColor(theme->buttonColor());
    panel_->addSubview(separator_);
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    tableView_->registerClass<ListItemCell>(kListCellIdentifier);
    panel_->addSubview(tableView_);
    cancelButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    cancelButton_->setTitle("取消", UIControlStateNormal);
    cancelButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancelButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    cancelButton_->setBackgroundColor(theme->buttonColor());
    cancelButton_->layer()->setCornerRadius(5);
    cancelButton_->setClipsToBounds(true);
    addSubview(cancelButton_);
}

void HRListView::setUp() {
    const auto self = NSObject::self<HRListView>();
    const std::weak_ptr<HRListView> weak = self;
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->addTarget(self, bindWeak(weak, &HRListView::dismiss));
    tapArea_->addGestureRecognizer(recognizer);
    cancelButton_->addTarget(self, bindWeak(weak, &HRListView::dismiss), UIControlEventTouchUpInside);
}

std::shared_ptr<HRListView> HRListView::make(const std::vector<std::string>& items) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto window = HRResource::share()->appWindow();
    if (!window) return nullptr;
    auto list = std::make_shared<HRListView>(PassKey<HRListView>(), window->bounds());
    list->setUp();
    currentList() = list;
    list->items = items;
    return list;
}

std::shared_ptr<HRListView> HRListView::showItems(const std::vector<std::string>& items, const std::string& title,
                                                  Block block) {
    auto list = make(items);
    if (!list) return nullptr;
    list->block = std::move(block);
    list->titleLab_->setText("请选择" + title);
    HRResource::share()->appWindow()->addSubview(list);
    list->show();
    return list;
}

std::shared_ptr<HRListView> HRListView::showItems(const std::vector<std::string>& items,
                                                  const std::shared_ptr<HRListViewDelegate>& delegate) {
    auto list = make(items);
    if (!list) return nullptr;
    list->delegate = delegate;
    HRResource::share()->appWindow()->addSubview(list);
    list->setNeedsLayout();
    return list;
}

std::shared_ptr<HRListView> HRListView::current() {
    return currentList();
}

CGRect HRListView::panelFrame() const {
    const CGSize size = bounds().size;
    const double width = size.width - 30;
    const double list =
        std::min(static_cast<double>(items.size()) * kRow, 0.6 * size.height - kRow - kRow - kGap - kGap);
    return CGRectMake(15, size.height - kGap - kRow - kGap - (list + kRow), width, list + kRow);
}

void HRListView::layoutSubviews() {
    UIView::layoutSubviews();
    tapArea_->setFrame(bounds());
    const CGRect panel = panelFrame();
    const double width = panel.size.width;
    titleLab_->setFrame(CGRectMake(0, 0, width, kRow));
    separator_->setFrame(CGRectMake(0.1 * width, 43, 0.8 * width, 1));
    tableView_->setFrame(CGRectMake(0, kRow, width, panel.size.height - kRow));
    if (dismissing_) return;  // the slide-out animation owns the two frames
    panel_->setFrame(panel);
    cancelButton_->setFrame(CGRectMake(15, CGRectGetMaxY(panel) + kGap, width, kRow));
}

void HRListView::show() {
    const CGRect rest = panelFrame();
    const double height = bounds().size.height;
    layoutIfNeeded();
    CGRect below = rest;
    below.origin.y = height + 1;
    panel_->setFrame(below);
    cancelButton_->setFrame(CGRectMake(15, CGRectGetMaxY(below) + kGap, rest.size.width, kRow));
    const auto self = NSObject::self<HRListView>();
    UIView::animateWithDuration(kAnimation, [self, rest] {
        self->panel_->setFrame(rest);
        self->cancelButton_->setFrame(CGRectMake(15, CGRectGetMaxY(rest) + kGap, rest.size.width, kRow));
    });
}

void HRListView::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    const auto self = NSObject::self<HRListView>();
    const double height = bounds().size.height;
    UIView::animateWithDuration(
        kAnimation,
        [self, height] {
            CGRect panel = self->panel_->frame();
            panel.origin.y = height + 1;
            self->panel_->setFrame(panel);
            CGRect button = self->cancelButton_->frame();
            button.origin.y = CGRectGetMaxY(panel) + kGap;
            self->cancelButton_->setFrame(button);
        },
        [self](bool) {
            self->removeFromSuperview();
            if (currentList() == self) currentList().reset();
        });
}

NSInteger HRListView::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(items.size());
}

std::shared_ptr<UITableViewCell> HRListView::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell =
        std::static_pointer_cast<ListItemCell>(tableView.dequeueReusableCellWithIdentifier(kListCellIdentifier));
    const auto row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < items.size() ? items[row] : std::string());
    cell->bottomLine()->setHidden(row + 1 == items.size());
    return cell;
}

void HRListView::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // Once: a second tap while the list slides away chooses nothing.
    if (dismissing_) return;
    const long row = static_cast<long>(indexPath.row);
    if (auto listener = delegate.lock()) listener->listViewDidSelectedAtRow(*this, row);
    if (block) block(row);
    dismiss();
}
