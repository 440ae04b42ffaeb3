#include "General/Lists/Loading/UITableView+ZUNToastSectionTitle.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewIndex.h"

namespace {

const char kSectionTitleToastKey[] = "ZUNSectionTitleToast";
constexpr long kSectionTitleToastLabelTag = 99;

double sectionTitleToastScreenLength(double n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width * n / 720);
}

std::shared_ptr<UIView> existingSectionTitleToast(const UITableView& tableView) {
    const std::any stored = tableView.associatedObject(kSectionTitleToastKey);
    const auto* toast = std::any_cast<std::shared_ptr<UIView>>(&stored);
    return toast ? *toast : nullptr;
}

void styleSectionTitleToastLayer(UIView& toast) {
    toast.layer()->setCornerRadius(sectionTitleToastScreenLength(8));
    toast.layer()->setZPosition(std::numeric_limits<float>::max());
}

std::shared_ptr<UIView> makeSectionTitleToast(UITableView& tableView) {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto toast = std::make_shared<UIView>();
    toast->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    toast->setUserInteractionEnabled(false);
    toast->setClipsToBounds(true);
    styleSectionTitleToastLayer(*toast);
    toast->setAlpha(0);
    auto label = std::make_shared<UILabel>();
    label->setTag(kSectionTitleToastLabelTag);
    label->setFont(css->fontOfH1());
    label->setTextColor(css->colorOfLighterText());
    label->setTextAlignment(NSTextAlignmentCenter);
    toast->addSubview(label);
    tableView.addSubview(toast);
    tableView.setAssociatedObject(kSectionTitleToastKey, toast);

    std::weak_ptr<UITableView> weakTable = tableView.self<UITableView>();
    tableView.addObserver(std::weak_ptr<const void>(toast), "contentOffset", NSKeyValueObservingOptionNew,
                          [weakTable](const PlatformObservedChange&) {
                              if (auto table = weakTable.lock()) zun_updateToastSectionTitleFrame(*table);
                          });
    // The table's own index tells when the finger lets go.
    if (auto index = zun_sectionIndexView(tableView)) {
        index->addTarget(
            nullptr,
            [weakTable](const std::shared_ptr<UIControl>&) {
                if (auto table = weakTable.lock()) zun_hideSectionTitleToast(*table);
            },
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    }
    return toast;
}

}  // namespace

std::shared_ptr<UIControl> zun_sectionIndexView(const UITableView& tableView) {
    return tableView.platformSectionIndex();
}

void zun_toastSectionTitle(UITableView& tableView, const std::string& title) {
    auto toast = existingSectionTitleToast(tableView);
    if (!toast) toast = makeSectionTitleToast(tableView);
    auto label = std::dynamic_pointer_cast<UILabel>(toast->viewWithTag(kSectionTitleToastLabelTag));
    if (!label) return;
    label->setText(title);
    const CGSize natural = label->intrinsicContentSize();
    const double margin = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const double minimum = sectionTitleToastScreenLength(103);
    const double width = std::max(minimum, natural.width + 2 * margin);
    const double height = std::max(minimum, natural.height + 2 * margin);
    CGRect frame = toast->frame();
    frame.size = CGSizeMake(width, height);
    toast->setFrame(frame);
    label->setFrame(CGRectMake(0, 0, width, height));
    styleSectionTitleToastLayer(*toast);
    zun_updateToastSectionTitleFrame(tableView);
    std::weak_ptr<UIView> weakToast = toast;
    UIView::animateWithDuration(0.25, bindWeak(weakToast, &UIView::setAlpha, 1));
    if (!zun_sectionIndexView(tableView)) {
        UIView::animateWithDuration(0.25, 1.5, 0, bindWeak(weakToast, &UIView::setAlpha, 0), nullptr);
    }
}

void zun_hideSectionTitleToast(UITableView& tableView) {
    auto toast = existingSectionTitleToast(tableView);
    if (!toast) return;
    UIView::animateWithDuration(0.25, [toast] { toast->setAlpha(0); });
}

void zun_updateToastSectionTitleFrame(UITableView& tableView) {
    auto toast = existingSectionTitleToast(tableView);
    if (!toast) return;
    const CGRect b = tableView.bounds();
    CGRect frame = toast->frame();
    frame.origin.x = CGRectGetMinX(b) + (b.size.width - frame.size.width) / 2;
    frame.origin.y = CGRectGetMinY(b) + (b.size.height - frame.size.height) / 2;
    toast->setFrame(frame);
}
