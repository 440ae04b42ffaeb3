#include "Sections/Zones/SingleGame/ZUNSAArcMenuView.h"

#include <cmath>
#include <numbers>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

ZUNSAArcMenuView::ZUNSAArcMenuView() : ZUNSAArcMenuView(CGRectZero) {}

ZUNSAArcMenuView::ZUNSAArcMenuView(CGRect frame) : UIView(frame) {}

void ZUNSAArcMenuView::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    needsReload_ = true;
    setNeedsLayout();
}

long ZUNSAArcMenuView::numberOfMenuButtons() const {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<long>(menuButtons_.size());
}

std::shared_ptr<UIView> ZUNSAArcMenuView::menuButtonAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(menuButtons_.size())) return nullptr;
    return menuButtons_[static_cast<size_t>(index)];
}

std::shared_ptr<UILabel> ZUNSAArcMenuView::menuTitleLabelAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(menuTitleLabels_.size())) return nullptr;
    return menuTitleLabels_[static_cast<size_t>(index)];
}

void ZUNSAArcMenuView::updateMenuButtons() {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& button : menuButtons_) {
        if (button && button->superview()) button->removeFromSuperview();
    }
    for (const auto& label : menuTitleLabels_) {
        if (label && label->superview()) label->removeFromSuperview();
    }
    menuButtons_.clear();
    menuTitleLabels_.clear();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    const long count = delegate->numberOfMenuButtonsInArcMenuView(*this);
    for (long i = 0; i < count; ++i) {
        menuButtons_.push_back(delegate->arcMenuViewMenuButtonAtIndex(*this, i));
        menuTitleLabels_.push_back(delegate->arcMenuViewMenuTitleLabelAtIndex(*this, i));
    }
}

void ZUNSAArcMenuView::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::layoutSubviews();
    // Rebuilt only when asked: a pass that added the buttons would otherwise
    // ask for another pass, and so on for ever.
    if (needsReload_) {
        needsReload_ = false;
        updateMenuButtons();
    }
    if (menuButtons_.empty()) return;
    auto delegate = delegate_.lock();
    if (!delegate) return;

    const double diameter = delegate->menuButtonDiameterInArcMenuView(*this);
    const double radius = delegate->menuButtonOrbitRadiusInArcMenuView(*this);
    const double sector = delegate->menuButtonSectorAngleInArcMenuView(*this);
    const CGPoint center = delegate->orbitCenterPointInArcMenuView(*this);
    const double n = static_cast<double>(menuButtons_.size());
    const double titleGap = UIScreen::mainScreen()->bounds().size.width * 8 / 720;

    for (size_t i = 0; i < menuButtons_.size(); ++i) {
        const double theta =
            3 * std::numbers::pi / 2 - sector / 2 + sector / (2 * n) + static_cast<double>(i) * sector / n;
        const auto& button = menuButtons_[i];
        const CGPoint buttonCenter =
            CGPointMake(center.x + radius * std::cos(theta), center.y - radius * std::sin(theta));
        if (button) button->setCenter(buttonCenter);

        const auto& label = menuTitleLabels_[i];
        if (label) {
            label->sizeToFit();
            const CGFloat labelHeight = label->bounds().size.height;
            label->setCenter(CGPointMake(buttonCenter.x, buttonCenter.y + diameter / 2 + labelHeight / 2 + titleGap));
        }
        if (button && button->superview().get() != this) addSubview(button);
        if (label && label->superview().get() != this) addSubview(label);
    }
}

bool ZUNSAArcMenuView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& button : menuButtons_) {
        if (button && CGRectContainsPoint(button->frame(), point)) return true;
    }
    return false;
}
