#include "Platform/UIKit/UIBarButtonItem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIToolbar.h"

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                const std::weak_ptr<NSObject>& target, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithImage(std::shared_ptr<UIImage> image,
                                                                UIBarButtonItemStyle style,
                                                                const std::weak_ptr<NSObject>& target, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem systemItem,
                                                                              const std::weak_ptr<NSObject>& target,
                                                                              Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->systemItem_ = systemItem;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithCustomView(std::shared_ptr<UIView> view) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void UIBarButtonItem::setTarget(const std::weak_ptr<NSObject>& target, Action action) {
    target_ = target;
    // An empty weak pointer (never set) means "no target".
    const std::weak_ptr<NSObject> none;
    hasTarget_ = target.owner_before(none) || none.owner_before(target);
    action_ = std::move(action);
}

bool UIBarButtonItem::simulateTap() {
    if (!enabled_ || !action_) return false;
    std::shared_ptr<NSObject> keepTarget = target_.lock();
    if (hasTarget_ && !keepTarget) return false;
    auto keep = self<UIBarButtonItem>();
    auto action = action_;
    action(keep);
    return true;
}

std::shared_ptr<UIBarItemAppearance> UIBarButtonItem::appearance() {
    return appearanceWhenContainedIn({});
}

std::shared_ptr<UIBarItemAppearance> UIBarButtonItem::appearanceWhenContainedIn(
    std::vector<PlatformAppearanceContainer> containers) {
    return addAppearanceRule(rulesOf<UIBarButtonItem>(), std::move(containers));
}

void UIBarButtonItem::changed() {
    if (systemButton_) PlatformBarButtonItemUpdateButton(*systemButton_, *this);
    if (auto toolbar = toolbar_.lock()) toolbar->platformItemDidChange(*this);
}

std::shared_ptr<UIButton> UIBarButtonItem::platformSystemItemButton() {
    if (!systemItem_ || customView_ || PlatformBarButtonItemIsSpace(*this)) return nullptr;
    if (!systemButton_) systemButton_ = PlatformBarButtonItemMakeButton(self<UIBarButtonItem>());
    return systemButton_;
}

// MARK: System items

namespace {

// Lines of the icons, in a 22 × 22 point box.
using IconDrawing = std::function<void()>;

void strokeLines(std::initializer_list<std::initializer_list<CGPoint>> lines, CGFloat width = 1.8) {
    auto path = UIBezierPath::bezierPath();
    for (const auto& line : lines) {
        bool first = true;
        for (const auto& point : line) {
            if (first) {
                path->moveToPoint(point);
            } else {
                path->addLineToPoint(point);
            }
            first = false;
        }
    }
    path->lineWidth = width;
    path->stroke();
}

void fillPolygons(std::initializer_list<std::initializer_list<CGPoint>> polygons) {
    auto path = UIBezierPath::bezierPath();
    for (const auto& polygon : polygons) {
        bool first = true;
        for (const auto& point : polygon) {
            if (first) {
                path->moveToPoint(point);
            } else {
                path->addLineToPoint(point);
            }
            first = false;
        }
        path->closePath();
    }
    path->fill();
}

void strokePath(const std::shared_ptr<UIBezierPath>& path, CGFloat width = 1.8) {
    path->lineWidth = width;
    path->stroke();
}

std::optional<IconDrawing> iconDrawing(UIBarButtonSystemItem item) {
    const auto p = [](CGFloat x, CGFloat y) { return CGPointMake(x, y); };
    switch (item) {
        case UIBarButtonSystemItemSearch:
            return [p] {
                strokePath(UIBezierPath::bezierPathWithOvalInRect(CGRectMake(2.5, 2.5, 12, 12)));
                strokeLines({{p(13, 13), p(19.5, 19.5)}}, 2.2);
            };
        case UIBarButtonSystemItemAdd:
            return [p] { strokeLines({{p(11, 2), p(11, 20)}, {p(2, 11), p(20, 11)}}); };
        case UIBarButtonSystemItemCompose:
            return [p] { strokeLines({{p(12, 4), p(3, 4), p(3, 19), p(18, 19), p(18, 10)}, {p(9, 13), p(20, 2)}}); };
        case UIBarButtonSystemItemReply:
            return [p] { strokeLines({{p(9, 5), p(3, 11), p(9, 17)}, {p(3, 11), p(14, 11), p(19, 16), p(19, 19)}}); };
        case UIBarButtonSystemItemAction:
            return [p] {
                strokeLines({{p(8, 8), p(4, 8), p(4, 20), p(18, 20), p(18, 8), p(14, 8)},
                             {p(11, 14), p(11, 2)},
                             {p(7, 6), p(11, 2), p(15, 6)}});
            };
        case UIBarButtonSystemItemOrganize:
            return [p] { strokeLines({{p(2, 5), p(9, 5), p(11, 8), p(20, 8), p(20, 19), p(2, 19), p(2, 5)}}); };
        case UIBarButtonSystemItemBookmarks:
            return [p] { strokeLines({{p(4, 3), p(18, 3), p(18, 20), p(4, 20), p(4, 3)}, {p(8, 3), p(8, 20)}}); };
        case UIBarButtonSystemItemRefresh:
            return [p] {
                auto arc = UIBezierPath::bezierPath();
                arc->addArcWithCenter(p(11, 12), 7.5, -M_PI / 2, 1.5 * M_PI - 0.6, true);
                strokePath(arc);
                strokeLines({{p(8, 1.5), p(11.5, 4.5), p(8, 7.5)}});
            };
        case UIBarButtonSystemItemStop:
            return [p] { strokeLines({{p(4, 4), p(18, 18)}, {p(18, 4), p(4, 18)}}); };
        case UIBarButtonSystemItemCamera:
            return [p] {
                strokeLines({{p(2, 7), p(7, 7), p(9, 4), p(13, 4), p(15, 7), p(20, 7), p(20, 19), p(2, 19), p(2, 7)}});
                strokePath(UIBezierPath::bezierPathWithOvalInRect(CGRectMake(7.5, 9.5, 7, 7)));
            };
        case UIBarButtonSystemItemTrash:
            return [p] {
                strokeLines({{p(2, 5), p(20, 5)}, {p(8, 5), p(8, 2), p(14, 2), p(14, 5)}});
                strokeLines({{p(5, 5), p(6, 20), p(16, 20), p(17, 5)}});
            };
        case UIBarButtonSystemItemPlay:
            return [p] { fillPolygons({{p(6, 3), p(19, 11), p(6, 19)}}); };
        case UIBarButtonSystemItemPause:
            return [p] {
                fillPolygons({{p(5, 3), p(9, 3), p(9, 19), p(5, 19)}, {p(13, 3), p(17, 3), p(17, 19), p(13, 19)}});
            };
        case UIBarButtonSystemItemRewind:
            return [p] { fillPolygons({{p(11, 4), p(11, 18), p(1, 11)}, {p(21, 4), p(21, 18), p(11, 11)}}); };
        case UIBarButtonSystemItemFastForward:
            return [p] { fillPolygons({{p(1, 4), p(11, 11), p(1, 18)}, {p(11, 4), p(21, 11), p(11, 18)}}); };
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> PlatformBarButtonSystemItemTitle(UIBarButtonSystemItem item) {
    const bool chinese = PlatformDevice::speaksChinese();
    switch (item) {
        case UIBarButtonSystemItemDone:
            return chinese ? "完成" : "Done";
        case UIBarButtonSystemItemCancel:
            return chinese ? "取消" : "Cancel";
        case UIBarButtonSystemItemEdit:
            return chinese ? "编辑" : "Edit";
        case UIBarButtonSystemItemSave:
            return chinese ? "存储" : "Save";
        case UIBarButtonSystemItemUndo:
            return chinese ? "撤销" : "Undo";
        case UIBarButtonSystemItemRedo:
            return chinese ? "重做" : "Redo";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> PlatformBarButtonSystemItemLabel(UIBarButtonSystemItem item) {
    if (auto title = PlatformBarButtonSystemItemTitle(item)) return title;
    const bool chinese = PlatformDevice::speaksChinese();
    switch (item) {
        case UIBarButtonSystemItemSearch:
            return chinese ? "搜索" : "Search";
        case UIBarButtonSystemItemAdd:
            return chinese ? "添加" : "Add";
        case UIBarButtonSystemItemCompose:
            return chinese ? "撰写" : "Compose";
        case UIBarButtonSystemItemReply:
            return chinese ? "回复" : "Reply";
        case UIBarButtonSystemItemAction:
            return chinese ? "共享" : "Share";
        case UIBarButtonSystemItemOrganize:
            return chinese ? "整理" : "Organize";
        case UIBarButtonSystemItemBookmarks:
            return chinese ? "书签" : "Bookmarks";
        case UIBarButtonSystemItemRefresh:
            return chinese ? "刷新" : "Refresh";
        case UIBarButtonSystemItemStop:
            return chinese ? "停止" : "Stop";
        case UIBarButtonSystemItemCamera:
            return chinese ? "相机" : "Camera";
        case UIBarButtonSystemItemTrash:
            return chinese ? "删除" : "Delete";
        case UIBarButtonSystemItemPlay:
            return chinese ? "播放" : "Play";
        case UIBarButtonSystemItemPause:
            return chinese ? "暂停" : "Pause";
        case UIBarButtonSystemItemRewind:
            return chinese ? "倒回" : "Rewind";
        case UIBarButtonSystemItemFastForward:
            return chinese ? "快进" : "Fast Forward";
        default:
            return std::nullopt;
    }
}

std::shared_ptr<UIImage> PlatformBarButtonSystemItemImage(UIBarButtonSystemItem item) {
    const auto drawing = iconDrawing(item);
    if (!drawing) return nullptr;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(22, 22), false, UIScreen::mainScreen()->scale());
    UIColor::blackColor()->setStroke();
    UIColor::blackColor()->setFill();
    (*drawing)();
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr;
}

bool PlatformBarButtonItemIsSpace(const UIBarButtonItem& item) {
    const auto system = item.systemItem();
    return system && (*system == UIBarButtonSystemItemFlexibleSpace || *system == UIBarButtonSystemItemFixedSpace);
}

void PlatformBarButtonItemUpdateButton(UIButton& button, const UIBarButtonItem& item) {
    const auto system = item.systemItem();
    std::shared_ptr<UIImage> image = item.image();
    std::optional<std::string> title = item.title();
    if (!image && !title && system) {
        image = PlatformBarButtonSystemItemImage(*system);
        if (!image) title = PlatformBarButtonSystemItemTitle(*system);
    }
    button.setTitle(image ? std::nullopt : title, UIControlStateNormal);
    button.setImage(image, UIControlStateNormal);
    button.setEnabled(item.isEnabled());
    button.setAccessibilityLabel(system ? PlatformBarButtonSystemItemLabel(*system) : std::nullopt);
    const CGSize fit = button.sizeThatFits(CGSizeZero);
    CGRect frame = button.frame();
    frame.size = CGSizeMake(std::max<CGFloat>(30, std::ceil(fit.width)), std::max<CGFloat>(30, std::ceil(fit.height)));
    button.setFrame(frame);
}

std::shared_ptr<UIButton> PlatformBarButtonItemMakeButton(const std::shared_ptr<UIBarButtonItem>& item) {
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->titleLabel()->setFont(item->style() == UIBarButtonItemStyleDone ? UIFont::boldSystemFontOfSize(17)
                                                                            : UIFont::systemFontOfSize(17));
    PlatformBarButtonItemUpdateButton(*button, *item);
    button->addTarget(
        nullptr,
        [weakItem = std::weak_ptr<UIBarButtonItem>(item)](const std::shared_ptr<UIControl>&) {
            if (auto tapped = weakItem.lock()) tapped->simulateTap();
        },
        UIControlEventTouchUpInside);
    return button;
}

void UIBarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void UIBarButtonItem::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    changed();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view) {
    customView_ = std::move(view);
    changed();
}

void UIBarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void UIBarButtonItem::setWidth(double width) {
    width_ = width;
    changed();
}
