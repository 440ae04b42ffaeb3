#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIScrollView;
class UIView;
class UIViewController;
class UIWindow;

// Looking at what is on screen the way a person does, for the app host and
// tests: the text a view shows, views found by that text or by their place in
// the tree, and the screen in front.
//
// A tree path names a view by the subview indices leading to it from the
// root: "0.2.1" is the second subview of the third subview of the root's
// first subview; the root itself is "". Views that are only a view's own
// drawing (a navigation bar's content view, which draws the bar's title and
// items: the bar's description lists them) are part of that view: trees,
// paths and searches leave them out and do not count them.

// Whether the view is one of its own in trees and tree paths (see above).
bool PlatformViewIsListedInTrees(const UIView& view);

// The text a person reads on the view: a label's text, a button's current
// title, a text field's text (its placeholder while empty), a text view's
// text, a tab-bar button's title. None for other views and for empty texts.
std::optional<std::string> PlatformViewShownText(const UIView& view);

// Where on the view (its own coordinates) a person reads text: its bounds
// when it is the view's shown text, a segmented control's segment of that
// title (every segment's title shows); none when the view does not show it.
std::optional<CGRect> PlatformRectShowingText(const UIView& view, const std::string& text);

// Whether the view can be seen: it and its ancestors up to its window are not
// hidden and not (nearly) transparent, it has an area, and some of it lies
// inside its window's bounds. False outside a window.
bool PlatformViewIsVisible(const UIView& view);

// Visible views under root (root included) that show text (a shown text
// equal to it, or a segment titled so: PlatformRectShowingText), front-most
// last in tree order. A view inside another match (a button's
// title label) is not listed on its own.
std::vector<std::shared_ptr<UIView>> PlatformViewsShowingText(const std::shared_ptr<UIView>& root,
                                                              const std::string& text);

// Visible views under root (root included) whose accessibility label (what
// VoiceOver reads) equals label, in the same order and with the same rule.
std::vector<std::shared_ptr<UIView>> PlatformViewsLabelled(const std::shared_ptr<UIView>& root,
                                                           const std::string& label);

// The view at the path under root; null when the path is malformed or leads
// nowhere.
std::shared_ptr<UIView> PlatformViewAtTreePath(const std::shared_ptr<UIView>& root, const std::string& path);
// The path of view under root; none when view is not in root's tree.
std::optional<std::string> PlatformTreePathOfView(const std::shared_ptr<UIView>& root,
                                                  const std::shared_ptr<UIView>& view);

// The view itself when it is a scroll view, else its nearest scroll-view
// ancestor, else null.
std::shared_ptr<UIScrollView> PlatformEnclosingScrollView(const std::shared_ptr<UIView>& view);

// The screen in front in the window: from its root controller, what each
// controller presents, a tab bar controller's selected tab and a navigation
// controller's top controller, as far as they lead. Null without a root.
std::shared_ptr<UIViewController> PlatformVisibleViewController(const std::shared_ptr<UIWindow>& window);

// A class's name as written in the source: PlatformClassName(typeid(object)),
// with object a reference to it, names an object's dynamic class.
std::string PlatformClassName(const std::type_info& type);
