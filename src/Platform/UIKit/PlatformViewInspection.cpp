#include "Platform/UIKit/PlatformViewInspection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
std::optional<std::string> inspectionNonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

// Visible views under view (itself included) for which matches holds, not
// looking inside a match.
template <typename Matches>
void inspectionCollect(const std::shared_ptr<UIView>& view, const Matches& matches,
                       std::vector<std::shared_ptr<UIView>>& found) {
    if (view->isHidden()) return;
    if (matches(*view) && PlatformViewIsVisible(*view)) {
        found.push_back(view);
        return;  // what a match holds is part of it
    }
    for (const auto& subview : view->subviews()) {
        if (PlatformViewIsListedInTrees(*subview)) inspectionCollect(subview, matches, found);
    }
}

bool inspectionFindPath(const UIView& root, const UIView* target, std::string& path) {
    if (&root == target) return true;
    size_t index = 0;
    for (const auto& subview : root.subviews()) {
        if (!PlatformViewIsListedInTrees(*subview)) continue;
        const size_t mark = path.size();
        path += (path.empty() ? "" : ".") + std::to_string(index++);
        if (inspectionFindPath(*subview, target, path)) return true;
        path.resize(mark);
    }
    return false;
}
}  // namespace

bool PlatformViewIsListedInTrees(const UIView& view) {
    return !dynamic_cast<const PlatformNavigationBarContentView*>(&view);
}

std::optional<std::string> PlatformViewShownText(const UIView& view) {
    if (auto tab = dynamic_cast<const PlatformTabBarButton*>(&view)) return inspectionNonEmpty(tab->title());
    if (auto button = dynamic_cast<const UIButton*>(&view)) return inspectionNonEmpty(button->currentTitle());
    if (auto label = dynamic_cast<const UILabel*>(&view)) return inspectionNonEmpty(label->text());
    if (auto field = dynamic_cast<const UITextField*>(&view)) {
        if (!field->text().empty()) return field->text();
        return inspectionNonEmpty(field->placeholder());
    }
    if (auto textView = dynamic_cast<const UITextView*>(&view)) return inspectionNonEmpty(textView->text());
    return std::nullopt;
}

std::optional<CGRect> PlatformRectShowingText(const UIView& view, const std::string& text) {
    if (auto segmented = dynamic_cast<const UISegmentedControl*>(&view)) {
        const auto index = segmented->platformSegmentTitled(text);
        if (!index) return std::nullopt;
        return segmented->platformSegmentFrames()[*index];
    }
    if (PlatformViewShownText(view) == text) return view.bounds();
    return std::nullopt;
}

bool PlatformViewIsVisible(const UIView& view) {
    auto window = view.window();
    if (!window) return false;
    for (const UIView* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
        if (v == window.get()) break;
    }
    const CGRect bounds = view.bounds();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return false;
    const CGRect inWindow = view.convertRect(bounds, window);
    return CGRectIntersectsRect(inWindow, window->bounds());
}

std::vector<std::shared_ptr<UIView>> PlatformViewsShowingText(const std::shared_ptr<UIView>& root,
                                                              const std::string& text) {
    std::vector<std::shared_ptr<UIView>> found;
    if (root)
        inspectionCollect(
            root, [&text](const UIView& view) { return PlatformRectShowingText(view, text).has_value(); }, found);
    return found;
}

std::vector<std::shared_ptr<UIView>> PlatformViewsLabelled(const std::shared_ptr<UIView>& root,
                                                           const std::string& label) {
    std::vector<std::shared_ptr<UIView>> found;
    if (root)
        inspectionCollect(
            root, [&label](const UIView& view) { return view.accessibilityLabel() == label; }, found);
    return found;
}

std::shared_ptr<UIView> PlatformViewAtTreePath(const std::shared_ptr<UIView>& root, const std::string& path) {
    auto view = root;
    if (!view || path.empty()) return view;
    size_t start = 0;
    while (view && start <= path.size()) {
        const size_t end = std::min(path.find('.', start), path.size());
        const std::string piece = path.substr(start, end - start);
        if (piece.empty() || piece.size() > 6 || piece.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        size_t index = std::stoul(piece);
        std::shared_ptr<UIView> next;
        for (const auto& subview : view->subviews()) {
            if (PlatformViewIsListedInTrees(*subview) && index-- == 0) {
                next = subview;
                break;
            }
        }
        view = std::move(next);
        start = end + 1;
    }
    return view;
}

std::optional<std::string> PlatformTreePathOfView(const std::shared_ptr<UIView>& root,
                                                  const std::shared_ptr<UIView>& view) {
    std::string path;
    if (!root || !view || !inspectionFindPath(*root, view.get(), path)) return std::nullopt;
    return path;
}

std::shared_ptr<UIScrollView> PlatformEnclosingScrollView(const std::shared_ptr<UIView>& view) {
    for (auto v = view; v; v = v->superview()) {
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(v)) return scroll;
    }
    return nullptr;
}

std::shared_ptr<UIViewController> PlatformVisibleViewController(const std::shared_ptr<UIWindow>& window) {
    auto controller = window ? window->rootViewController() : nullptr;
    for (int depth = 0; controller && depth < 64; ++depth) {
        std::shared_ptr<UIViewController> next;
        if (auto presented = controller->presentedViewController();
            presented && presented != controller && presented->presentingViewController() == controller) {
            next = presented;
        } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
            next = tabs->selectedViewController();
        } else if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
            next = navigation->topViewController();
        }
        if (!next) break;
        controller = next;
    }
    return controller;
}

std::string PlatformClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
