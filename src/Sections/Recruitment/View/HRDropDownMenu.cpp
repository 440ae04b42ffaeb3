#include "Sections/Recruitment/View/HRDropDownMenu.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace {

constexpr double kMenuRowHeight = 40;
const char* const kMenuCellIdentifier = "HRDropDownMenuCell";

}  // namespace

HRDropDownMenu::HRDropDownMenu(CGRect frame) : UIView(frame) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    list_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    list_->setRowHeight(kMenuRowHeight);
    list_->registerClass<UITableViewCell>(kMenuCellIdentifier);
    list_->setHidden(true);
}

HRMenuIndexPath HRDropDownMenu::selectedIndexPath(long column) const {
    if (column < 0 || static_cast<size_t>(column) >= selected_.size()) return {column, 0, -1};
    return selected_[static_cast<size_t>(column)];
}

void HRDropDownMenu::reloadData() {
    const auto source = dataSource.lock();
    const long columns = source ? source->numberOfColumnsInMenu(*this) : 0;
    const auto self = NSObject::self<HRDropDownMenu>();
    const std::weak_ptr<HRDropDownMenu> weak = self;
    while (static_cast<long>(buttons_.size()) < columns) {
        const long column = static_cast<long>(buttons_.size());
        auto button = std::make_shared<UIButton>(UIButtonTypeCustom);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        button->addTarget(self, bindWeak(weak, &HRDropDownMenu::openColumn, column), UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        selected_.push_back({column, 0, -1});
    }
    for (long column = 0; column < columns; ++column) {
        buttons_[static_cast<size_t>(column)]->setTitle(columnTitle(column), UIControlStateNormal);
    }
    setNeedsLayout();
}

std::string HRDropDownMenu::columnTitle(long column) {
    const auto source = dataSource.lock();
    if (!source) return {};
    const auto path = selectedIndexPath(column);
    if (path.item >= 0) return source->titleForItemsInRowAtIndexPath(*this, path);
    return source->titleForRowAtIndexPath(*this, {column, path.row, -1});
}

void HRDropDownMenu::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double width = buttons_.empty() ? 0 : size.width / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame(CGRectMake(width * static_cast<double>(i), 0, width, size.height));
    }
}

void HRDropDownMenu::openColumn(long column) {
    if (openColumn_ == column) {
        close();
        return;
    }
    openColumn_ = column;
    openRow_.reset();
    const auto host = superview();
    if (!host) return;
    const CGRect bar = frame();
    list_->setFrame(CGRectMake(bar.origin.x, CGRectGetMaxY(bar), bar.size.width, 5 * kMenuRowHeight));
    const auto self = NSObject::self<HRDropDownMenu>();
    list_->setDataSource(self);
    list_->setDelegate(self);
    host->addSubview(list_);
    list_->setHidden(false);
    list_->reloadData();
}

void HRDropDownMenu::close() {
    openColumn_ = -1;
    openRow_.reset();
    list_->setHidden(true);
    list_->removeFromSuperview();
}

NSInteger HRDropDownMenu::numberOfRowsInSection(UITableView&, NSInteger) {
    const auto source = dataSource.lock();
    if (!source || openColumn_ < 0) return 0;
    if (openRow_) return source->numberOfItemsInRow(*this, *openRow_, openColumn_);
    return source->numberOfRowsInColumn(*this, openColumn_);
}

std::shared_ptr<UITableViewCell> HRDropDownMenu::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kMenuCellIdentifier);
    const auto source = dataSource.lock();
    std::string title;
    if (source) {
        title = openRow_ ? source->titleForItemsInRowAtIndexPath(*this, {openColumn_, *openRow_, indexPath.row})
                         : source->titleForRowAtIndexPath(*this, {openColumn_, indexPath.row, -1});
    }
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(14));
    return cell;
}

void HRDropDownMenu::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto source = dataSource.lock();
    if (!source || openColumn_ < 0) return;
    if (openRow_) {
        choose({openColumn_, *openRow_, indexPath.row}, true);
        return;
    }
    if (source->numberOfItemsInRow(*this, indexPath.row, openColumn_) > 0) {
        openRow_ = indexPath.row;
        list_->reloadData();
        return;
    }
    choose({openColumn_, indexPath.row, -1}, true);
}

void HRDropDownMenu::choose(const HRMenuIndexPath& path, bool report) {
    close();
    selectIndexPath(path, report);
}

void HRDropDownMenu::selectIndexPath(const HRMenuIndexPath& path, bool report) {
    if (path.column < 0) return;
    if (static_cast<size_t>(path.column) >= selected_.size()) reloadData();
    if (static_cast<size_t>(path.column) < selected_.size()) {
        selected_[static_cast<size_t>(path.column)] = path;
        buttons_[static_cast<size_t>(path.column)]->setTitle(columnTitle(path.column), UIControlStateNormal);
        if (textSelectedColor) {
            buttons_[static_cast<size_t>(path.column)]->setTitleColor(textSelectedColor, UIControlStateNormal);
        }
    }
    if (!report) return;
    if (auto source = dataSource.lock()) source->menuDidSelectRowAtIndexPath(*this, path);
    // The data source's answer may change what the columns show.
    for (size_t column = 0; column < buttons_.size(); ++column) {
        buttons_[column]->setTitle(columnTitle(static_cast<long>(column)), UIControlStateNormal);
    }
}
