#include "General/BaseControllers/ZUNUITableViewCell.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIImageView.h"

ZUNUITableViewCell::ZUNUITableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setupForCommon();
}

void ZUNUITableViewCell::setupForCommon() {
    registeredHoldBackgroundColorClasses_.clear();
    registerHoldBackgroundColorUIViewSubClass<UIImageView>();
    setClipsToBounds(false);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(sheet->colorOfListOrCardBackground());
    setBackgroundColor(sheet->colorOfListOrCardBackground());
    auto selected = std::make_shared<UIView>(CGRectZero);
    selected->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(selected);
    setSelectionStyle(UITableViewCellSelectionStyleDefault);
}

std::shared_ptr<UIView> ZUNUITableViewCell::editingSumplementView() {
    if (!editingSumplementView_) {
        CGFloat width = frame().size.width;
        editingSumplementView_ = std::make_shared<UIView>(CGRectMake(width, 0, width, bounds().size.height - 5));
        editingSumplementView_->setBackgroundColor(backgroundColor());
    }
    return editingSumplementView_;
}

void ZUNUITableViewCell::setEditing(bool editing, bool animated) {
    if (editing) {
        auto supplement = editingSumplementView();
        if (supplement->superview().get() != this) {
            // Right of the cell, as wide and as high as the cell, following
            // its size.
            supplement->setFrame(CGRectMake(bounds().size.width, 0, frame().size.width, frame().size.height));
            supplement->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            insertSubview(supplement, 0);
        }
    }
    UITableViewCell::setEditing(editing, animated);
}

void ZUNUITableViewCell::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UITableViewCell::setBackgroundColor(color);
    editingSumplementView()->setBackgroundColor(std::move(color));
}

void ZUNUITableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    if (isEditing() && editingSumplementView_ && editingSumplementView_->superview().get() == this)
        sendSubviewToBack(editingSumplementView_);
}

template <typename Call>
void ZUNUITableViewCell::holdingBackgroundColors(Call call) {
    std::vector<std::pair<std::shared_ptr<UIView>, std::shared_ptr<UIColor>>> held;
    std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
        for (const auto& kind : registeredHoldBackgroundColorClasses_) {
            if (kind(*view)) {
                held.emplace_back(view, view->backgroundColor());
                break;
            }
        }
        for (const auto& subview : view->subviews()) walk(subview);
    };
    walk(contentView());
    call();
    for (const auto& [view, color] : held) view->setBackgroundColor(color);
}

void ZUNUITableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (!highlighted) {
        UITableViewCell::setHighlighted(false, animated);
        return;
    }
    holdingBackgroundColors([&] { UITableViewCell::setHighlighted(true, animated); });
}

void ZUNUITableViewCell::setSelected(bool selected, bool animated) {
    if (!selected) {
        UITableViewCell::setSelected(false, animated);
        return;
    }
    holdingBackgroundColors([&] { UITableViewCell::setSelected(true, animated); });
}
