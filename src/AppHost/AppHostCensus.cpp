#include "AppHost/AppHostCensus.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "AppHost/AppHostLint.h"
#include "General/Controls/UIView+Toast.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISlider.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/SegmentedControl/LayerSegmentedControl.h"

namespace {
std::string censusClass(const UIViewController* controller) {
    return controller ? PlatformClassName(typeid(*controller)) : std::string("none");
}

std::string censusOneLine(std::string text) {
    for (auto& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() > 60) {
        // Cut at a character boundary.
        std::size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// What a person reads on a control: its text, else what VoiceOver reads,
// else the first text inside it, else the name of its picture.
std::string censusLabel(const UIView& view) {
    if (auto shown = PlatformViewShownText(view)) return censusOneLine(*shown);
    if (view.accessibilityLabel() && !view.accessibilityLabel()->empty())
        return censusOneLine(*view.accessibilityLabel());
    std::optional<std::string> inner;
    std::function<void(const UIView&)> find = [&](const UIView& v) {
        for (const auto& subview : v.subviews()) {
            if (inner || subview->isHidden() || subview->alpha() < 0.01) continue;
            if (auto text = PlatformViewShownText(*subview)) {
                inner = *text;
                return;
            }
            find(*subview);
        }
    };
    find(view);
    if (inner) return censusOneLine(*inner);
    std::shared_ptr<UIImage> image;
    if (auto button = dynamic_cast<const UIButton*>(&view)) image = button->currentImage();
    if (auto imageView = dynamic_cast<const UIImageView*>(&view)) image = imageView->image();
    if (image && image->name()) return "(" + *image->name() + ")";
    // A control that fills its parent without a text of its own (a tile's
    // button under the tile's title) reads as the parent's first text.
    if (auto parent = view.superview()) {
        const CGRect mine = view.frame(), theirs = parent->bounds();
        if (mine.size.width * mine.size.height >= 0.8 * theirs.size.width * theirs.size.height) {
            std::optional<std::string> text;
            std::function<void(const UIView&)> find = [&](const UIView& v) {
                for (const auto& subview : v.subviews()) {
                    if (text || subview.get() == &view || subview->isHidden()) continue;
                    if (auto shown = PlatformViewShownText(*subview)) {
                        text = *shown;
                        return;
                    }
                    find(*subview);
                }
            };
            find(*parent);
            if (text) return censusOneLine(*text);
        }
    }
    return {};
}

bool censusIsCandidate(const UIView& view) {
    if (auto control = dynamic_cast<const UIControl*>(&view)) {
        // A slider is dragged, not tapped.
        return control->isEnabled() && !dynamic_cast<const UISlider*>(&view);
    }
    if (dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view)) return true;
    if (auto text = dynamic_cast<const UITextView*>(&view); text && text->isEditable()) return true;
    for (const auto& recognizer : view.gestureRecognizers()) {
        if (recognizer->isEnabled() && std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer)) return true;
    }
    return false;
}

CGPoint censusMiddle(CGRect rect) {
    return CGPointMake(std::floor(CGRectGetMidX(rect)), std::floor(CGRectGetMidY(rect)));
}

// The candidate a touch at the point reaches: the nearest candidate at or
// above the view the window's hit test finds.
const UIView* censusReached(const std::shared_ptr<UIWindow>& window, CGPoint point,
                            const std::set<const UIView*>& candidates) {
    auto hit = window->hitTest(point, nullptr);
    for (auto v = hit; v; v = v->superview())
        if (candidates.count(v.get())) return v.get();
    return nullptr;
}

// One line per visible view, for telling whether a tap changed what the
// screen shows: class, place, text, a control's selected and enabled state,
// a picture's identity. The HUD and toasts are told apart on their own, and
// a cell's selection (its background views) is no change of the screen.
void censusSignature(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIWindow>& window,
                     const std::string& path, std::vector<std::string>& lines) {
    if (view->isHidden() || view->alpha() < 0.01) return;
    if (std::dynamic_pointer_cast<ZUNProgressHUD>(view) || isShownToast(*view)) return;
    const CGRect frame = view->convertRect(view->bounds(), window);
    if (!CGRectIntersectsRect(frame, window->bounds()) && !view->subviews().empty() && view != window) {
        // Off screen: neither it nor what it holds is seen (a scroll view's
        // content scrolled away stays out too).
        return;
    }
    std::string line = "[" + path + "] " + PlatformClassName(typeid(*view));
    char place[96];
    std::snprintf(place, sizeof place, " (%.0f %.0f; %.0f %.0f)", frame.origin.x, frame.origin.y, frame.size.width,
                  frame.size.height);
    line += place;
    if (auto text = PlatformViewShownText(*view)) line += " \"" + *text + "\"";
    if (auto control = std::dynamic_pointer_cast<UIControl>(view)) {
        if (control->isSelected()) line += " selected";
        if (!control->isEnabled()) line += " disabled";
    }
    if (auto segmented = std::dynamic_pointer_cast<UISegmentedControl>(view))
        line += " segment " + std::to_string(segmented->selectedSegmentIndex());
    if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view)) {
        char image[32];
        std::snprintf(image, sizeof image, " image %p", static_cast<const void*>(imageView->image().get()));
        line += image;
    }
    lines.push_back(std::move(line));
    const UIView* content = nullptr;
    if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) content = cell->contentView().get();
    if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) content = cell->contentView().get();
    // Numbered among the views that count, so that a cell's selection
    // background coming in below its content moves nothing.
    std::size_t index = 0;
    for (const auto& subview : view->subviews()) {
        if (!PlatformViewIsListedInTrees(*subview)) continue;
        if (content && subview.get() != content && !std::dynamic_pointer_cast<UIControl>(subview)) continue;
        censusSignature(subview, window, path + (path.empty() ? "" : ".") + std::to_string(index++), lines);
    }
}

// The controllers from the window's root to the screen in front, each with
// whether it was reached by a presentation.
std::vector<std::pair<std::shared_ptr<UIViewController>, bool>> censusChain(const std::shared_ptr<UIWindow>& window) {
    std::vector<std::pair<std::shared_ptr<UIViewController>, bool>> chain;
    auto controller = window ? window->rootViewController() : nullptr;
    bool presented = false;
    for (int depth = 0; controller && depth < 64; ++depth) {
        chain.emplace_back(controller, presented);
        std::shared_ptr<UIViewController> next;
        presented = false;
        if (auto shown = controller->presentedViewController();
            shown && shown != controller && shown->presentingViewController() == controller) {
            next = shown;
            presented = true;
        } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
            next = tabs->selectedViewController();
        } else if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
            next = navigation->topViewController();
        }
        controller = next;
    }
    return chain;
}

// Views known by identity, not kept alive: a view's address may come back
// for another view once it is gone.
class CensusViewSet {
public:
    void insert(const std::shared_ptr<UIView>& view) { views_.push_back(view); }
    bool contains(const UIView* view) const {
        for (const auto& held : views_)
            if (auto alive = held.lock(); alive && alive.get() == view) return true;
        return false;
    }

private:
    std::vector<std::weak_ptr<UIView>> views_;
};

// The views beside which a tap lays something over the whole screen: the
// window and the views of the controllers that hold the screen in front (a
// tab bar's, a navigation controller's), not the screen's own view, whose
// content is its own.
std::vector<std::shared_ptr<UIView>> censusLayers(const std::shared_ptr<UIWindow>& window) {
    std::vector<std::shared_ptr<UIView>> layers;
    if (!window) return layers;
    layers.push_back(window);
    const auto chain = censusChain(window);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i].first->isViewLoaded()) layers.push_back(chain[i].first->view());
    return layers;
}

// What lies on those layers now and did not before, leaving out the screens'
// own views (and what holds them), the bars and the HUD.
std::vector<std::shared_ptr<UIView>> censusLaidOver(const std::shared_ptr<UIWindow>& window,
                                                    const CensusViewSet& before) {
    std::vector<std::shared_ptr<UIView>> found;
    std::vector<const UIView*> screens;
    std::function<void(const std::shared_ptr<UIViewController>&, int)> collect =
        [&](const std::shared_ptr<UIViewController>& controller, int depth) {
            if (!controller || depth > 64) return;
            if (controller->isViewLoaded()) screens.push_back(controller->view().get());
            for (const auto& child : controller->childViewControllers()) collect(child, depth + 1);
            if (auto shown = controller->presentedViewController();
                shown && shown->presentingViewController() == controller)
                collect(shown, depth + 1);
        };
    if (window) collect(window->rootViewController(), 0);
    for (const auto& layer : censusLayers(window)) {
        for (const auto& subview : layer->subviews()) {
            if (before.contains(subview.get()) || std::dynamic_pointer_cast<ZUNProgressHUD>(subview) ||
                std::dynamic_pointer_cast<UITabBar>(subview) || std::dynamic_pointer_cast<UINavigationBar>(subview) ||
                isShownToast(*subview))
                continue;
            bool holdsScreen = false;
            for (const UIView* screen : screens) {
                for (const UIView* v = screen; v && !holdsScreen; v = v->superview().get())
                    holdsScreen = v == subview.get();
            }
            if (!holdsScreen) found.push_back(subview);
        }
    }
    return found;
}

std::string censusAlertText(const PlatformAlertRecord& record) {
    std::string text = record.kind == "actionSheet" ? "action sheet" : "alert";
    if (record.title && !record.title->empty())
        text += " \"" + censusOneLine(*record.title) + "\"";
    else if (record.message && !record.message->empty())
        text += " \"" + censusOneLine(*record.message) + "\"";
    std::string buttons;
    for (const auto& title : record.buttonTitles) buttons += (buttons.empty() ? "" : "/") + title;
    return text + " [" + buttons + "]";
}

std::vector<std::shared_ptr<UIView>> censusToasts(const std::shared_ptr<UIView>& view) {
    std::vector<std::shared_ptr<UIView>> found;
    std::function<void(const std::shared_ptr<UIView>&)> visit = [&](const std::shared_ptr<UIView>& v) {
        if (isShownToast(*v)) {
            found.push_back(v);
            return;
        }
        for (const auto& subview : v->subviews()) visit(subview);
    };
    if (view) visit(view);
    return found;
}

// The texts a view and what it holds show, in tree order.
std::string censusShownTexts(const UIView& view) {
    std::string text;
    std::function<void(const UIView&)> read = [&](const UIView& v) {
        if (auto shown = PlatformViewShownText(v)) text += (text.empty() ? "" : " ") + *shown;
        for (const auto& subview : v.subviews()) read(*subview);
    };
    read(view);
    return text;
}

std::string censusJoin(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}
}  // namespace

// What the screen and the app look like at one moment, for telling what a
// tap did and for coming back.
struct AppHostCensus::Snapshot {
    std::weak_ptr<UIViewController> screen;
    std::string screenName;
    std::vector<std::weak_ptr<UIViewController>> chain;
    // The chain's controllers and every one on the stacks of its navigation
    // controllers.
    std::vector<std::weak_ptr<UIViewController>> held;
    unsigned long tab = 0;
    std::weak_ptr<UINavigationController> navigation;
    // The views directly on the window and on its root controller's view:
    // what a tap lays over the whole screen (a pop-up, a share sheet) goes
    // beside them.
    CensusViewSet overViews;
    // Those of them that are no screen's, each with what it shows.
    std::vector<std::pair<std::weak_ptr<UIView>, std::string>> laidOver;
    std::size_t alertsShown = 0;
    std::size_t alertsVisible = 0;
    bool hud = false;
    ZUNProgressHUDKind hudKind = ZUNProgressHUDKind::None;
    std::optional<std::string> hudStatus;
    CensusViewSet toastViews;
    std::vector<std::pair<std::weak_ptr<UIView>, std::string>> toasts;  // each with its texts
    std::size_t requests = 0;
    std::size_t urls = 0;
    std::weak_ptr<UIResponder> responder;
    bool editing = false;
    std::vector<std::string> signature;
    // The scroll views moving on their own (an animated scroll).
    CensusViewSet movingViews;
    std::vector<std::pair<std::weak_ptr<UIView>, std::string>> moving;
    bool loggedIn = false;
};

AppHostCensus::AppHostCensus(Services services, int depth) : services_(std::move(services)), depth_(depth) {}

std::vector<AppHostCensus::Control> AppHostCensus::controls(const std::shared_ptr<UIWindow>& window) {
    std::vector<Control> found;
    if (!window) return found;
    struct Seen {
        std::shared_ptr<UIView> view;
        std::string path;
        CGRect shown;
    };
    std::vector<Seen> seen;
    std::set<const UIView*> candidates;
    std::function<void(const std::shared_ptr<UIView>&, const std::string&, CGRect)> visit =
        [&](const std::shared_ptr<UIView>& view, const std::string& path, CGRect clip) {
            if (view->isHidden() || view->alpha() < 0.01 || !view->isUserInteractionEnabled()) return;
            const CGRect shown = CGRectIntersection(view->convertRect(view->bounds(), window), clip);
            if (censusIsCandidate(*view) && !CGRectIsNull(shown) && shown.size.width >= 1 && shown.size.height >= 1) {
                seen.push_back({view, path, shown});
                candidates.insert(view.get());
            }
            const CGRect inner = view->clipsToBounds() ? shown : clip;
            if (CGRectIsNull(inner) && view->clipsToBounds()) return;
            std::size_t index = 0;
            for (const auto& subview : view->subviews()) {
                if (!PlatformViewIsListedInTrees(*subview)) continue;
                visit(subview, path + (path.empty() ? "" : ".") + std::to_string(index++), inner);
            }
        };
    visit(window, "", window->bounds());
    for (const auto& [view, path, shown] : seen) {
        const std::string kind = PlatformClassName(typeid(*view));
        // Segments one by one, but for the selected one, whose tap selects
        // nothing new.
        std::vector<std::pair<CGRect, std::string>> segments;
        long selected = -1;
        if (auto segmented = std::dynamic_pointer_cast<UISegmentedControl>(view)) {
            const auto frames = segmented->platformSegmentFrames();
            for (std::size_t i = 0; i < frames.size(); ++i)
                segments.emplace_back(frames[i], segmented->titleForSegmentAtIndex(i).value_or(""));
            selected = segmented->selectedSegmentIndex();
        } else if (auto layered = std::dynamic_pointer_cast<LayerSegmentedControl>(view)) {
            const std::size_t count = std::max(layered->sectionTitles().size(), layered->segmentLayers().size());
            const CGRect bounds = layered->bounds();
            for (std::size_t i = 0; i < count; ++i) {
                const CGFloat width = bounds.size.width / CGFloat(count);
                segments.emplace_back(
                    CGRectMake(bounds.origin.x + width * CGFloat(i), bounds.origin.y, width, bounds.size.height),
                    i < layered->sectionTitles().size() ? layered->sectionTitles()[i] : "");
            }
            selected = layered->selectedSegmentIndex();
        }
        if (!segments.empty()) {
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (static_cast<long>(i) == selected) continue;
                const CGRect part = CGRectIntersection(view->convertRect(segments[i].first, window), shown);
                if (CGRectIsNull(part) || part.size.width < 1) continue;
                const CGPoint point = censusMiddle(part);
                if (censusReached(window, point, candidates) != view.get()) continue;
                std::string label = censusOneLine(segments[i].second);
                if (label.empty()) label = "segment " + std::to_string(i + 1);
                found.push_back({label, "segment", path, view, {}, point});
            }
            continue;
        }
        // The middle of what shows of it, else a point to either side when
        // another control lies there (a row's button).
        for (const CGFloat across : {0.5, 0.2, 0.8}) {
            const CGPoint point =
                CGPointMake(std::floor(shown.origin.x + shown.size.width * across), std::floor(CGRectGetMidY(shown)));
            if (censusReached(window, point, candidates) != view.get()) continue;
            found.push_back({censusLabel(*view), kind, path, view, {}, point});
            break;
        }
    }
    // Titled and picture items a bar draws itself (no view of their own).
    std::function<void(const std::shared_ptr<UIView>&)> bars = [&](const std::shared_ptr<UIView>& view) {
        if (view->isHidden() || view->alpha() < 0.01) return;
        if (auto bar = std::dynamic_pointer_cast<UINavigationBar>(view); bar && PlatformViewIsVisible(*bar)) {
            if (auto top = bar->topItem()) {
                for (const auto* items : {&top->leftBarButtonItems(), &top->rightBarButtonItems()}) {
                    for (const auto& item : *items) {
                        if (!item || item->customView() || !item->isEnabled()) continue;
                        if (!item->title() || item->title()->empty()) continue;
                        // Shown by a view already listed (a system item's button).
                        if (!PlatformViewsShowingText(bar, *item->title()).empty()) continue;
                        Control control{censusOneLine(*item->title()), "bar item", {}, {}, item, {}};
                        found.push_back(std::move(control));
                    }
                }
            }
        }
        for (const auto& subview : view->subviews()) bars(subview);
    };
    bars(window);
    return found;
}

void AppHostCensus::settle() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

std::shared_ptr<UIView> AppHostCensus::locate(const std::shared_ptr<UIWindow>& window, const Control& control) const {
    if (auto view = control.view.lock(); view && view->window() == window && PlatformViewIsVisible(*view)) {
        for (const auto& found : controls(window))
            if (found.view.lock() == view) return view;
    }
    const auto now = controls(window);
    const Control* byLabel = nullptr;
    std::size_t labelled = 0;
    for (const auto& found : now) {
        if (found.kind != control.kind) continue;
        if (found.label == control.label && found.path == control.path) return found.view.lock();
        if (found.label == control.label && !control.label.empty()) ++labelled, byLabel = &found;
    }
    if (labelled == 1) return byLabel->view.lock();
    for (const auto& found : now)
        if (found.kind == control.kind && found.path == control.path && control.label.empty()) return found.view.lock();
    return nullptr;
}

void AppHostCensus::scrollTo(const std::shared_ptr<UIWindow>& window, const Control& control) {
    if (!control.scrollOffset) return;
    auto scroll = std::dynamic_pointer_cast<UIScrollView>(PlatformViewAtTreePath(window, control.scrollPath));
    if (!scroll || scroll->contentOffset() == *control.scrollOffset) return;
    scroll->setContentOffset(*control.scrollOffset);
    scroll->layoutIfNeeded();
    settle();
    services_.waitIdle();
}

bool AppHostCensus::nextPage(const std::shared_ptr<UIWindow>& window, std::string& scrollPath, CGPoint& offset) {
    // The largest visible scroll view of the screen that scrolls down.
    auto screen = PlatformVisibleViewController(window);
    if (!screen || !screen->isViewLoaded()) return false;
    std::shared_ptr<UIScrollView> best;
    CGFloat bestArea = 0;
    std::function<void(const std::shared_ptr<UIView>&)> find = [&](const std::shared_ptr<UIView>& view) {
        if (view->isHidden() || view->alpha() < 0.01) return;
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view); scroll && scroll->isScrollEnabled() &&
                                                                         !std::dynamic_pointer_cast<UITextView>(view) &&
                                                                         PlatformViewIsVisible(*scroll)) {
            const CGSize size = scroll->bounds().size;
            const UIEdgeInsets inset = scroll->contentInset();
            if (scroll->contentSize().height + inset.bottom - size.height > scroll->contentOffset().y + 1 &&
                size.width * size.height > bestArea) {
                best = scroll;
                bestArea = size.width * size.height;
            }
        }
        for (const auto& subview : view->subviews()) find(subview);
    };
    find(screen->view());
    if (!best) return false;
    const CGSize size = best->bounds().size;
    const UIEdgeInsets inset = best->contentInset();
    const CGFloat page = std::max<CGFloat>(44, size.height - inset.top - inset.bottom - 44);
    const CGFloat most = best->contentSize().height + inset.bottom - size.height;
    offset = CGPointMake(best->contentOffset().x, std::min(most, best->contentOffset().y + page));
    scrollPath = PlatformTreePathOfView(window, best).value_or("");
    best->setContentOffset(offset);
    best->layoutIfNeeded();
    settle();
    services_.waitIdle();
    return true;
}

bool AppHostCensus::tapControl(const std::shared_ptr<UIWindow>& window, const Control& control) {
    scrollTo(window, control);
    if (auto item = control.item.lock()) {
        const bool tapped = item->simulateTap();
        settle();
        return tapped;
    }
    auto view = locate(window, control);
    if (!view) return false;
    // Where to touch it now: the same control found afresh.
    CGPoint point = control.point;
    for (const auto& found : controls(window)) {
        if (found.view.lock() == view && found.label == control.label) {
            point = found.point;
            break;
        }
    }
    PlatformTouchSimulator finger(window);
    auto hit = finger.down(point);
    finger.up();
    settle();
    return hit != nullptr;
}

void AppHostCensus::closeEverything() {
    for (int i = 0; i < 8 && !PlatformAlertRecorder::visibleAlerts().empty(); ++i) {
        const auto record = PlatformAlertRecorder::frontmostAlert()->alertRecord();
        PlatformAlertRecorder::tapButtonAtIndex(record.cancelButtonIndex >= 0 ? record.cancelButtonIndex : 0);
        settle();
    }
    if (auto responder = UIResponder::currentFirstResponder()) responder->resignFirstResponder();
    if (ZUNProgressHUD::isVisible()) ZUNProgressHUD::dismiss();
    auto window = UIWindow::keyWindow();
    if (!window) return;
    for (const auto& toast : censusToasts(window)) toast->removeFromSuperview();
    for (int round = 0; round < 8; ++round) {
        bool dismissed = false;
        for (const auto& [controller, presented] : censusChain(window)) {
            if (auto shown = controller->presentedViewController();
                shown && shown->presentingViewController() == controller) {
                controller->dismissViewControllerAnimated(false, nullptr);
                settle();
                dismissed = true;
                break;
            }
        }
        if (!dismissed) break;
    }
    auto root = window->rootViewController();
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(root)) {
        if (tabs->selectedIndex() != tabIndex_) tabs->setSelectedIndex(tabIndex_);
        root = tabs->selectedViewController();
    }
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(root);
        navigation && navigation->viewControllers().size() > 1)
        navigation->popToRootViewControllerAnimated(false);
    settle();
    services_.advance(kSettleSeconds);
    services_.waitIdle();
}

bool AppHostCensus::reopen(const std::vector<Step>& path, const std::string& screen) {
    closeEverything();
    auto window = UIWindow::keyWindow();
    if (censusClass(PlatformVisibleViewController(window).get()) != (path.empty() ? screen : rootScreen_)) return false;
    for (const auto& step : path) {
        if (!window || !tapControl(window, step.control)) return false;
        services_.waitIdle();
        services_.advance(kSettleSeconds);
        services_.waitIdle();
        window = UIWindow::keyWindow();
        if (censusClass(PlatformVisibleViewController(window).get()) != step.screen) return false;
    }
    return true;
}

AppHostCensus::Snapshot AppHostCensus::take(const std::shared_ptr<UIWindow>& window) const {
    Snapshot shot;
    const auto chain = censusChain(window);
    for (const auto& link : chain) shot.chain.push_back(link.first);
    // Every controller the window holds: children and presented ones.
    std::function<void(const std::shared_ptr<UIViewController>&, int)> hold =
        [&](const std::shared_ptr<UIViewController>& controller, int depth) {
            if (!controller || depth > 64) return;
            shot.held.push_back(controller);
            for (const auto& child : controller->childViewControllers()) hold(child, depth + 1);
            if (auto shown = controller->presentedViewController();
                shown && shown->presentingViewController() == controller)
                hold(shown, depth + 1);
        };
    if (window) hold(window->rootViewController(), 0);
    if (!chain.empty()) {
        shot.screen = chain.back().first;
        shot.screenName = censusClass(chain.back().first.get());
    }
    auto root = window ? window->rootViewController() : nullptr;
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(root)) shot.tab = tabs->selectedIndex();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(it->first)) {
            shot.navigation = navigation;
            break;
        }
    }
    for (const auto& layer : censusLayers(window))
        for (const auto& subview : layer->subviews()) shot.overViews.insert(subview);
    for (const auto& view : censusLaidOver(window, CensusViewSet())) {
        const std::string label = censusLabel(*view);
        shot.laidOver.emplace_back(view,
                                   PlatformClassName(typeid(*view)) + (label.empty() ? "" : " \"" + label + "\""));
    }
    shot.alertsShown = PlatformAlertRecorder::shownAlerts().size();
    shot.alertsVisible = PlatformAlertRecorder::visibleAlerts().size();
    shot.hud = ZUNProgressHUD::isVisible();
    shot.hudKind = ZUNProgressHUD::currentKind();
    shot.hudStatus = ZUNProgressHUD::currentStatus();
    for (const auto& toast : censusToasts(window)) {
        shot.toastViews.insert(toast);
        shot.toasts.emplace_back(toast, censusShownTexts(*toast));
    }
    shot.requests = services_.requestCount ? services_.requestCount() : 0;
    shot.urls = UIApplication::sharedApplication()->openedURLs().size();
    const auto responder = UIResponder::currentFirstResponder();
    shot.responder = responder;
    shot.editing =
        std::dynamic_pointer_cast<UITextField>(responder) || std::dynamic_pointer_cast<UITextView>(responder);
    if (window) censusSignature(window, window, "", shot.signature);
    std::function<void(const std::shared_ptr<UIView>&)> moving = [&](const std::shared_ptr<UIView>& view) {
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view); scroll && scroll->platformIsMoving())
            shot.movingViews.insert(view), shot.moving.emplace_back(view, PlatformClassName(typeid(*view)));
        for (const auto& subview : view->subviews()) moving(subview);
    };
    if (window) moving(window);
    shot.loggedIn = services_.loggedIn && services_.loggedIn();
    return shot;
}

AppHostCensus::Outcome AppHostCensus::compare(const Snapshot& before, const Snapshot& after, bool shows) const {
    Outcome outcome;
    auto& events = outcome.events;
    if (after.alertsShown > before.alertsShown) {
        const auto shown = PlatformAlertRecorder::shownAlerts();
        for (std::size_t i = before.alertsShown; i < shown.size(); ++i) events.push_back(censusAlertText(shown[i]));
        outcome.alert = true;
    }
    const auto beforeScreen = before.screen.lock();
    const auto afterScreen = after.screen.lock();
    if (afterScreen != beforeScreen && !outcome.alert) {
        // Where the screen went: further (a push or a presentation over the
        // chain it was on), back (it is gone), or across (another tab).
        bool stillThere = false;
        for (const auto& link : after.held)
            if (link.lock() == beforeScreen) stillThere = true;
        bool wasBelow = false;
        for (const auto& link : before.held)
            if (link.lock() == afterScreen) wasBelow = true;
        bool presented = false;
        if (afterScreen) {
            auto presenting = afterScreen->presentingViewController();
            for (auto parent = afterScreen->parentViewController(); !presenting && parent;
                 parent = parent->parentViewController())
                presenting = parent->presentingViewController();
            presented = presenting != nullptr &&
                        std::find_if(before.held.begin(), before.held.end(),
                                     [&](const auto& c) { return c.lock() == presenting; }) != before.held.end();
        }
        outcome.opened = after.screenName;
        if (before.tab != after.tab) {
            events.push_back("switched to " + after.screenName);
            outcome.switched = true;
        } else if (stillThere && presented && !wasBelow) {
            events.push_back("presented " + after.screenName);
        } else if (stillThere && !wasBelow) {
            events.push_back("pushed " + after.screenName);
        } else {
            events.push_back(std::string(wasBelow ? "went back to " : "replaced it with ") + after.screenName);
            outcome.closed = true;
            outcome.replaced = !wasBelow;
            if (wasBelow) outcome.opened.clear();
        }
    }
    if (after.hud && (!before.hud || after.hudKind != before.hudKind || after.hudStatus != before.hudStatus)) {
        static const char* const kinds[] = {"", "spinner", "progress", "success", "error", "picture"};
        std::string text = std::string("HUD ") + kinds[static_cast<int>(after.hudKind)];
        if (after.hudStatus && !after.hudStatus->empty()) text += " \"" + censusOneLine(*after.hudStatus) + "\"";
        events.push_back(text);
    }
    for (const auto& [toast, text] : after.toasts) {
        auto shown = toast.lock();
        if (shown && !before.toastViews.contains(shown.get()))
            events.push_back("toast \"" + censusOneLine(text) + "\"");
    }
    for (const auto& [view, description] : after.laidOver) {
        auto shown = view.lock();
        if (shown && !before.overViews.contains(shown.get())) events.push_back("showed " + description);
    }
    if (after.urls > before.urls) {
        const auto& urls = UIApplication::sharedApplication()->openedURLs();
        for (std::size_t i = before.urls; i < urls.size(); ++i)
            events.push_back("handed " + censusOneLine(urls[i]) + " to the system");
    }
    if (after.editing && after.responder.lock() != before.responder.lock()) events.push_back("began editing");
    if (after.loggedIn != before.loggedIn) events.push_back(after.loggedIn ? "logged in" : "logged out");
    if (!shows) return outcome;
    for (const auto& [scroll, name] : after.moving) {
        auto moving = scroll.lock();
        if (!moving || before.movingViews.contains(moving.get())) continue;
        events.push_back("scrolled " + name);
        break;
    }
    if (events.empty() && after.signature != before.signature) {
        // The first line the screen shows now that it did not show before.
        std::multiset<std::string> old(before.signature.begin(), before.signature.end());
        std::string first;
        std::size_t changed = 0;
        for (const auto& line : after.signature) {
            auto found = old.find(line);
            if (found != old.end()) {
                old.erase(found);
                continue;
            }
            if (first.empty()) first = line;
            ++changed;
        }
        changed = std::max(changed, old.size());
        if (first.empty() && !old.empty()) first = "gone: " + *old.begin();
        events.push_back("changed " + std::to_string(changed) + (changed == 1 ? " view" : " views") + " (" +
                         censusOneLine(first) + ")");
    }
    if (after.requests > before.requests && services_.requestsFrom) {
        auto asked = services_.requestsFrom(before.requests);
        const std::size_t count = asked.size();
        if (asked.size() > 2) asked.resize(2);
        std::string text = "request " + censusJoin(asked, ", ");
        if (count > 2) text += " and " + std::to_string(count - 2) + " more";
        events.push_back(text);
    }
    return outcome;
}

bool AppHostCensus::restore(const Snapshot& before) {
    auto window = UIWindow::keyWindow();
    if (!window) return false;
    // The alert's own presentation has to end before its buttons take taps.
    for (int i = 0; i < 8 && PlatformAlertRecorder::visibleAlerts().size() > before.alertsVisible; ++i) {
        const auto record = PlatformAlertRecorder::frontmostAlert()->alertRecord();
        if (!PlatformAlertRecorder::tapButtonAtIndex(record.cancelButtonIndex >= 0 ? record.cancelButtonIndex : 0)) {
            services_.advance(kSettleSeconds);
            PlatformAlertRecorder::tapButtonAtIndex(record.cancelButtonIndex >= 0 ? record.cancelButtonIndex : 0);
        }
        settle();
    }
    if (auto responder = UIResponder::currentFirstResponder(); responder && responder != before.responder.lock())
        responder->resignFirstResponder();
    if (ZUNProgressHUD::isVisible() && !before.hud) ZUNProgressHUD::dismiss();
    for (const auto& toast : censusToasts(window))
        if (!before.toastViews.contains(toast.get())) toast->removeFromSuperview();
    // Presentations that were not there: dismissed from the first controller
    // of the chain that presents something new.
    for (int round = 0; round < 8; ++round) {
        bool dismissed = false;
        for (const auto& [controller, presented] : censusChain(window)) {
            auto shown = controller->presentedViewController();
            if (!shown || shown->presentingViewController() != controller) continue;
            const bool known = std::find_if(before.held.begin(), before.held.end(),
                                            [&](const auto& c) { return c.lock() == shown; }) != before.held.end();
            if (known) continue;
            controller->dismissViewControllerAnimated(false, nullptr);
            settle();
            dismissed = true;
            break;
        }
        if (!dismissed) break;
    }
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(window->rootViewController());
        tabs && tabs->selectedIndex() != before.tab)
        tabs->setSelectedIndex(before.tab);
    auto screen = before.screen.lock();
    if (auto navigation = before.navigation.lock(); navigation && screen) {
        const auto& stack = navigation->viewControllers();
        if (std::find(stack.begin(), stack.end(), screen) != stack.end() && navigation->topViewController() != screen)
            navigation->popToViewController(screen, false);
    }
    // Views a tap laid over the screen beside the ones it had.
    for (const auto& view : censusLaidOver(window, before.overViews)) view->removeFromSuperview();
    settle();
    services_.advance(kSettleSeconds);
    services_.waitIdle();
    return screen && PlatformVisibleViewController(window) == screen &&
           PlatformAlertRecorder::visibleAlerts().size() <= before.alertsVisible;
}

std::string AppHostCensus::pathText(const std::vector<Step>& path, const Control& last) const {
    std::vector<std::string> labels{tabTitle_};
    for (const auto& step : path) labels.push_back(step.control.label.empty() ? step.control.kind : step.control.label);
    labels.push_back(last.label.empty() ? last.kind : last.label);
    return censusJoin(labels, " > ");
}

void AppHostCensus::firstVisit(const std::string& screen) {
    if (!reached_.insert(screen).second) return;
    if (services_.picture) services_.picture(screen);
    auto window = UIWindow::keyWindow();
    for (const auto& finding : AppHostLint::lint(window)) {
        ++figures_.findings[finding.kind];
        print_("  lint " + screen + " " + AppHostLint::line(finding));
    }
}

void AppHostCensus::explore(const std::vector<Step>& path, int depth) {
    auto window = UIWindow::keyWindow();
    if (!window) return;
    Snapshot before = take(window);
    const std::string screen = before.screenName;
    std::vector<Step> way = path;
    explored_.insert(screen);
    ++figures_.explored;
    std::vector<std::string> via;
    for (const auto& step : path) via.push_back(step.control.label.empty() ? step.control.kind : step.control.label);
    print_("screen " + screen + " (depth " + std::to_string(depth) + ": " + tabTitle_ +
           (via.empty() ? "" : " > " + censusJoin(via, " > ")) + ")");
    std::cerr << "zun-app: census: " << screen << " (" << figures_.taps << " taps so far)" << std::endl;
    // The controls of the screen as it is now, less the ones tapped already
    // (the tabs belong to the root screens).
    std::set<std::string>& tapped = tapped_[screen];
    const auto key = [](const Control& control) { return control.kind + "|" + control.label + "|" + control.path; };
    const auto untapped = [&] {
        std::vector<Control> list;
        for (auto& control : controls(UIWindow::keyWindow())) {
            if (control.kind == "PlatformTabBarButton" && (depth > 0 || control.label == tabTitle_)) continue;
            // A labelled control tapped already elsewhere on the screen (the
            // screen opened again laid it out at another path) is not tapped
            // again.
            if (tapped.count(key(control)) ||
                (!control.label.empty() && tapped.count(control.kind + "|" + control.label)))
                continue;
            list.push_back(std::move(control));
        }
        return list;
    };
    std::vector<Control> list = untapped();
    int pages = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == list.size()) {
            // What the screen shows now that was not there before (behind a
            // guide laid over it, say), else what its list shows a page
            // further down.
            list = untapped();
            i = 0;
            for (std::string scrollPath; list.empty() && pages < kPagesPerScreen; ++pages) {
                if (!restore(before) && !reopen(way, screen)) break;
                CGPoint offset{};
                for (int page = 0; page <= pages; ++page)
                    if (!nextPage(UIWindow::keyWindow(), scrollPath, offset)) break;
                if (scrollPath.empty()) break;
                list = untapped();
                for (auto& control : list) control.scrollPath = scrollPath, control.scrollOffset = offset;
            }
            if (list.empty()) break;
        }
        if (tapsOn_[screen] >= kControlsPerScreen) {
            print_("  (" + std::to_string(list.size() - i) + " more controls not tapped)");
            break;
        }
        const Control control = list[i];
        if (!tapped.insert(key(control)).second) continue;
        if (!control.label.empty()) tapped.insert(control.kind + "|" + control.label);
        window = UIWindow::keyWindow();
        const std::string name = (control.label.empty() ? std::string() : "\"" + control.label + "\" ") + control.kind +
                                 (control.path.empty() ? "" : " [" + control.path + "]");
        scrollTo(window, control);
        if (!control.item.lock() && !locate(window, control)) {
            print_("  tap " + name + ": not there any more");
            continue;
        }
        ++tapsOn_[screen];
        const Snapshot start = take(window);
        const bool touched = tapControl(window, control);
        const Snapshot early = take(window);
        services_.waitIdle();
        const Snapshot answered = take(window);
        Outcome outcome = compare(start, early, true);
        if (outcome.events.empty()) outcome = compare(start, answered, true);
        services_.advance(kSettleSeconds);
        services_.waitIdle();
        window = UIWindow::keyWindow();
        Snapshot later = take(window);
        if (outcome.events.empty()) {
            outcome = compare(start, later, false);
            if (outcome.events.empty()) {
                // A longer wait for what answers a tap only after a gesture
                // decides (a double tap that did not come) and an animation.
                services_.advance(kSettleSeconds);
                services_.waitIdle();
                later = take(UIWindow::keyWindow());
                outcome = compare(start, later, false);
            }
        } else if (outcome.opened.empty() && !outcome.alert && !outcome.closed) {
            // A screen that opens or closes once its animation or the work
            // the tap started is done.
            Outcome late = compare(start, later, false);
            if (!late.opened.empty() || late.closed) {
                for (const auto& event : outcome.events)
                    if (event.rfind("request ", 0) == 0) late.events.push_back(event);
                outcome = late;
            }
        }
        ++figures_.taps;
        if (!touched) outcome.events.insert(outcome.events.begin(), "nothing took the touch");
        // A finger on the input being edited moves the caret: no new state
        // the census sees, and no dead tap.
        if (outcome.events.empty() && start.editing) {
            auto editing = std::dynamic_pointer_cast<UIView>(start.responder.lock());
            auto tappedView = control.view.lock();
            for (auto v = editing; v && tappedView; v = v->superview())
                if (v == tappedView) outcome.events.push_back("went on editing");
        }
        const bool dead = outcome.events.empty();
        print_("  tap " + name + ": " + (dead ? std::string("nothing") : censusJoin(outcome.events, "; ")));
        if (dead) figures_.dead.push_back(pathText(way, control));
        if (!outcome.opened.empty() && !outcome.alert) {
            firstVisit(outcome.opened);
            if (!outcome.closed && !outcome.switched) {
                auto there = way;
                there.push_back({control, outcome.opened});
                pathTo_[outcome.opened] = std::move(there);
            }
            const bool open = depth < depth_ && !explored_.count(outcome.opened) && !outcome.switched;
            if (open && !outcome.closed) {
                auto deeper = way;
                deeper.push_back({control, outcome.opened});
                explore(deeper, depth + 1);
            } else if (open && outcome.replaced) {
                // A screen that took the place of the tab's first screen is
                // the tab's first screen from now on.
                auto shown = PlatformVisibleViewController(UIWindow::keyWindow());
                auto navigation = shown ? shown->navigationController() : nullptr;
                if (navigation && navigation->viewControllers().size() == 1 && way.empty()) {
                    rootScreen_ = outcome.opened;
                    pathTo_[outcome.opened] = {};
                    explore({}, depth);
                }
            }
        }
        bool back = restore(before);
        if (back && i + 1 < list.size() && !list[i + 1].item.lock()) {
            scrollTo(UIWindow::keyWindow(), list[i + 1]);
            if (!locate(UIWindow::keyWindow(), list[i + 1])) back = false;
        }
        if (!back) {
            // By the way here, else by the latest way to this screen (the
            // first screen of its tab may have changed).
            bool reopened = reopen(way, screen);
            if (!reopened && pathTo_.count(screen) && pathTo_[screen].size() != way.size()) {
                reopened = reopen(pathTo_[screen], screen);
                if (reopened) way = pathTo_[screen];
            }
            if (!reopened) {
                const std::size_t left = list.size() - i - 1;
                print_("  could not come back to " + screen + ": " + std::to_string(left) + " controls not tapped");
                // Another way there may come back to it.
                if (++attempts_[screen] < kAttemptsPerScreen) {
                    explored_.erase(screen);
                    --figures_.explored;
                } else {
                    figures_.unreachable += left;
                }
                return;
            }
            // The screen afresh: what it shows now and was not tapped yet.
            before = take(UIWindow::keyWindow());
            list = untapped();
            i = static_cast<std::size_t>(-1);
        }
    }
}

AppHostCensus::Figures AppHostCensus::run(const std::function<void(const std::string&)>& print) {
    print_ = print;
    const auto started = std::chrono::steady_clock::now();
    auto window = UIWindow::keyWindow();
    if (!window) throw std::runtime_error("no key window");
    auto tabs = std::dynamic_pointer_cast<UITabBarController>(window->rootViewController());
    const std::size_t count = tabs ? tabs->viewControllers().size() : 1;
    for (std::size_t tab = 0; tab < count; ++tab) {
        closeEverything();
        window = UIWindow::keyWindow();
        std::string title = "tab " + std::to_string(tab);
        if (tabs) {
            const auto& items = tabs->tabBar()->items();
            if (tab < items.size() && items[tab]->title()) title = *items[tab]->title();
            // A person opens a tab with its button, which the tab bar's
            // delegate may refuse (a tab that needs a login).
            if (tabs->selectedIndex() != tab) {
                Control button;
                for (const auto& found : controls(window)) {
                    if (found.kind == "PlatformTabBarButton" && found.label == title) button = found;
                }
                const Snapshot start = take(window);
                if (button.view.lock()) tapControl(window, button);
                services_.waitIdle();
                services_.advance(kSettleSeconds);
                services_.waitIdle();
                if (tabs->selectedIndex() != tab) {
                    const Outcome outcome = compare(start, take(UIWindow::keyWindow()), false);
                    print_("tab " + title + ": not opened (" +
                           (outcome.events.empty() ? std::string("nothing") : censusJoin(outcome.events, "; ")) + ")");
                    continue;
                }
            }
        }
        tabIndex_ = tab;
        tabTitle_ = title;
        const std::string screen = censusClass(PlatformVisibleViewController(UIWindow::keyWindow()).get());
        rootScreen_ = screen;
        firstVisit(screen);
        if (!explored_.count(screen)) explore({}, 0);
    }
    figures_.screens = reached_.size();
    tabIndex_ = 0;
    closeEverything();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char took[64];
    std::snprintf(took, sizeof took, "census took %.0f s", seconds);
    std::cerr << "zun-app: " << took << std::endl;
    return figures_;
}

std::string AppHostCensus::summary(const Figures& figures) {
    std::string text = "census: " + std::to_string(figures.screens) + " screens reached (" +
                       std::to_string(figures.explored) + " explored), " + std::to_string(figures.taps) +
                       " controls tapped, " + std::to_string(figures.dead.size()) + " did nothing";
    if (figures.unreachable) text += ", " + std::to_string(figures.unreachable) + " not tapped (no way back)";
    for (const auto& dead : figures.dead) text += "\n  did nothing: " + dead;
    std::size_t findings = 0;
    std::string counts;
    for (const auto& kind : AppHostLint::kinds()) {
        const auto found = figures.findings.find(kind);
        const std::size_t n = found == figures.findings.end() ? 0 : found->second;
        findings += n;
        counts += (counts.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    }
    text += "\nlint: " + std::to_string(findings) + " findings: " + counts;
    return text;
}
