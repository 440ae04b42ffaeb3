#include "General/Controls/ZUNMenuView.h"

#include "General/Controls/ZUNMenuItemView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
const char* const kMenuCellIdentifier = "ZUNMenuCellIdentifier";
constexpr NSInteger kMenuItemViewTag = 99;
}  // namespace

// The table's data source and delegate; the menu owns it and the table holds
// it weakly, so it goes with the menu.
class ZUNMenuView::TableSource : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit TableSource(ZUNMenuView& menu) : menu_(menu) {}

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override {
        return static_cast<NSInteger>(menu_.titles_.size());
    }

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kMenuCellIdentifier);
        cell->setBackgroundColor(UIColor::clearColor());
        auto item = cell->contentView()->viewWithTag(kMenuItemViewTag);
        if (!item || item == cell->contentView()) {
            item = menu_.menuItemClass()();
            if (item) {
                cell->contentView()->addSubview(item);
                UIView* content = cell->contentView().get();
                ConstraintBuilder::make(item, [content](ConstraintMaker& make) { make.edges().equalTo(content); });
                item->setTag(kMenuItemViewTag);
            }
            auto selectedBackground = std::make_shared<UIView>();
            selectedBackground->setBackgroundColor(
                ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
            cell->setSelectedBackgroundView(selectedBackground);
        }
        const long row = indexPath.row;
        if (auto* protocol = dynamic_cast<ZUNMenuItemProtocol*>(item.get())) {
            const auto& title = menu_.titles_[static_cast<size_t>(row)];
            if (const auto* text = std::get_if<std::string>(&title)) {
                protocol->setTitle(*text);
            } else {
                protocol->setAttributedTitle(std::get<std::shared_ptr<NSAttributedString>>(title));
            }
            protocol->setSelected(row == menu_.selectedIndex_);
        }
        menu_.setupMenuItem(item, row);
        return cell;
    }

    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override {
        auto keepAlive = menu_.self<ZUNMenuView>();
        menu_.setSelectedIndex(indexPath.row);
        if (menu_.menuItemSelectedBlock_) {
            auto block = menu_.menuItemSelectedBlock_;
            block();
        }
        tableView.deselectRowAtIndexPath(indexPath, true);
    }

    void willDisplayCell(UITableView&, UITableViewCell& cell, NSIndexPath) override {
        cell.setSeparatorInset(UIEdgeInsetsZero);
    }

private:
    ZUNMenuView& menu_;
};

ZUNMenuView::ZUNMenuView() {
    createComponents();
}

ZUNMenuView::ZUNMenuView(CGRect frame) : UIView(frame) {
    createComponents();
}

ZUNMenuView::~ZUNMenuView() {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

void ZUNMenuView::createComponents() {
    source_ = std::make_shared<TableSource>(*this);
    tableView_ = std::make_shared<UITableView>(bounds(), UITableViewStylePlain);
    tableView_->setDelegate(source_);
    tableView_->setDataSource(source_);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setBounces(false);
    tableView_->setRowHeight(ZUNStyleSheet::currentStyleSheet()->dropdownMenuItemHeight());
    tableView_->setScrollsToTop(false);
    tableView_->setTableFooterView(std::make_shared<UIView>());
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->registerClass<UITableViewCell>(kMenuCellIdentifier);
    addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
    selectedIndex_ = kNoSelection;
}

void ZUNMenuView::setTitles(std::vector<Title> titles) {
    ZUN_ASSERT_MAIN_THREAD();
    titles_ = std::move(titles);
    tableView_->reloadData();
    setSelectedIndex(titles_.empty() ? kNoSelection : 0);
    invalidateIntrinsicContentSize();
}

void ZUNMenuView::setSelectedIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index == selectedIndex_) return;
    const long old = selectedIndex_;
    selectedIndex_ = index;
    const long rows = tableView_->numberOfRowsInSection(0);
    std::vector<NSIndexPath> reload;
    for (long row : {old, index}) {
        if (row != kNoSelection && row >= 0 && row < rows) reload.push_back(NSIndexPath::indexPathForRow(row, 0));
    }
    if (!reload.empty()) tableView_->reloadRowsAtIndexPaths(reload, UITableViewRowAnimationFade);
}

CGFloat ZUNMenuView::itemHeight() const {
    return tableView_->rowHeight();
}

void ZUNMenuView::setItemHeight(CGFloat height) {
    tableView_->setRowHeight(height);
}

CGSize ZUNMenuView::intrinsicContentSize() const {
    return CGSizeMake(UIScreen::mainScreen()->bounds().size.width, tableView_->contentSize().height);
}

ZUNMenuView::MenuItemFactory ZUNMenuView::menuItemClass() const {
    return [] { return std::make_shared<ZUNMenuItemView>(); };
}

void ZUNMenuView::setupMenuItem(const std::shared_ptr<UIView>&, long) {}
