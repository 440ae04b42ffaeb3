// The commands that drive the app as a person would: launch, look, touch,
// type, scroll, go back, events from outside, the app's state and its log.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "AppHost/AppHost.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/CoreLocation/CLLocationManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/PlatformAlertBox.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {
using Result = AppHostCommands::Result;

Result hostOk(std::string message = {}) {
    return Result{true, false, std::move(message)};
}
Result hostFailure(std::string message) {
    return Result{false, false, std::move(message)};
}

void hostSettle() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

// A text argument as written, without one pair of surrounding double quotes.
std::string hostUnquoted(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

bool hostLooksLikeTreePath(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' ? text[i - 1] == '.' : (c < '0' || c > '9')) return false;
    }
    return true;
}

// The windows over the key window show in the tree after it, their paths
// marked with a letter: the alerts' window (alert views and action sheets)
// with an "a" ("[a0.0.1]"), the keyboard's window with a "k" ("[k0.1]"); such
// a path names a view there. A text names a view of the alerts' window (while
// it is up it covers the screen), else of the key window, else of the
// keyboard's window.
struct HostWindow {
    char mark;  // 0: the key window
    const char* name;
    std::shared_ptr<UIWindow> window;
};

// The windows a text is looked for in, in that order.
std::vector<HostWindow> hostWindows(const std::shared_ptr<UIWindow>& key) {
    std::vector<HostWindow> windows;
    if (auto alerts = PlatformAlertWindow::window()) windows.push_back({'a', "alert", alerts});
    windows.push_back({0, "", key});
    if (auto keyboard = PlatformKeyboard::window()) windows.push_back({'k', "keyboard", keyboard});
    return windows;
}

// How long `long-press` holds the finger: past the 0.5 s a long-press
// gesture waits for.
constexpr double kHostLongPressSeconds = 1;

// How far and in how many moves `swipe` carries the finger: past any row's
// delete button.
constexpr CGFloat kHostSwipeDistance = 150;
constexpr int kHostSwipeSteps = 5;

bool hostIsMarkedPath(const std::string& text, char mark) {
    return text.size() > 1 && text.front() == mark && hostLooksLikeTreePath(text.substr(1));
}

// The window's tree with its paths marked.
std::string hostMarkedTreeDescription(const std::shared_ptr<UIWindow>& window, char mark) {
    std::string text = viewTreeDescription(*window, /*withTreePaths=*/true);
    std::string marked;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const std::size_t bracket = line.find('[');
        if (bracket != std::string::npos && bracket + 1 < line.size() && line[bracket + 1] >= '0' &&
            line[bracket + 1] <= '9') {
            line.insert(bracket + 1, 1, mark);
        }
        marked += line + "\n";
        start = end + 1;
    }
    return marked;
}

// A point of the window in screen coordinates, and back.
CGPoint hostScreenPoint(const std::shared_ptr<UIWindow>& window, CGPoint point) {
    const CGRect frame = window->frame();
    const CGRect bounds = window->bounds();
    return CGPointMake(point.x - bounds.origin.x + frame.origin.x, point.y - bounds.origin.y + frame.origin.y);
}
CGPoint hostWindowPoint(const std::shared_ptr<UIWindow>& window, CGPoint screen) {
    const CGRect frame = window->frame();
    const CGRect bounds = window->bounds();
    return CGPointMake(screen.x - frame.origin.x + bounds.origin.x, screen.y - frame.origin.y + bounds.origin.y);
}

Json hostParseJson(const std::string& text, const char* what) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) throw std::invalid_argument(std::string(what) + " is not JSON: " + text);
    return value;
}

std::string hostNumber(double value) {
    std::ostringstream out;
    out.precision(6);
    out << (value == 0 ? 0.0 : value);
    return out.str();
}

double hostParseNumber(const std::string& text) {
    std::size_t used = 0;
    double value = NAN;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value)) throw std::invalid_argument("not a number: " + text);
    return value;
}

std::string hostStateName(UIApplicationState state) {
    switch (state) {
        case UIApplicationStateActive:
            return "active";
        case UIApplicationStateInactive:
            return "inactive";
        case UIApplicationStateBackground:
            return "background";
    }
    return "unknown";
}

// The front-most visible navigation bar's top item's bar button item with
// that title (left items first); null when none shows it.
std::shared_ptr<UIBarButtonItem> hostBarButtonItemTitled(const std::shared_ptr<UIView>& root,
                                                         const std::string& title) {
    std::shared_ptr<UIBarButtonItem> found;
    std::function<void(const std::shared_ptr<UIView>&)> visit = [&](const std::shared_ptr<UIView>& view) {
        if (auto bar = std::dynamic_pointer_cast<UINavigationBar>(view); bar && PlatformViewIsVisible(*bar)) {
            if (auto top = bar->topItem()) {
                for (const auto* items : {&top->leftBarButtonItems(), &top->rightBarButtonItems()}) {
                    for (const auto& item : *items) {
                        if (item && item->title() == title) {
                            found = item;
                            return;
                        }
                    }
                }
            }
        }
        for (const auto& subview : view->subviews()) visit(subview);
    };
    visit(root);
    return found;
}

// The view a command names by its tree path or by the text it shows; null,
// with the reason in failure, when there is none or (by text) several.
std::shared_ptr<UIView> hostViewNamed(const std::shared_ptr<UIWindow>& window, const std::string& target,
                                      std::string& failure) {
    if (hostLooksLikeTreePath(target)) {
        auto view = PlatformViewAtTreePath(window, target);
        if (!view) failure = "no view at path " + target;
        return view;
    }
    // What a view shows, else what VoiceOver reads for it (a picture button).
    auto found = PlatformViewsShowingText(window, target);
    if (found.empty()) found = PlatformViewsLabelled(window, target);
    if (found.empty()) {
        failure = "no visible view shows \"" + target + "\"";
        return nullptr;
    }
    if (found.size() > 1) {
        std::string paths;
        for (const auto& v : found)
            paths += (paths.empty() ? "" : ", ") + PlatformTreePathOfView(window, v).value_or("?");
        failure = std::to_string(found.size()) + " views show \"" + target + "\"; name one by its path: " + paths;
        return nullptr;
    }
    return found.front();
}

// The middle of the view in the window's coordinates; of the part of it that
// shows the text a command named it by, when one does (a segment).
CGPoint hostCentreInWindow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIWindow>& window,
                           const std::string& namedBy = {}) {
    std::optional<CGRect> part;
    if (!namedBy.empty() && !hostLooksLikeTreePath(namedBy)) part = PlatformRectShowingText(*view, namedBy);
    const CGRect frame = view->convertRect(part.value_or(view->bounds()), window);
    return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
}

// A finger down at start, moved to end in even steps with the run loop
// turning between them, and lifted; answers the view hit, or null (the
// finger lifted at once) when nothing takes touches at start.
std::shared_ptr<UIView> hostSlideFinger(const std::shared_ptr<UIWindow>& window, CGPoint start, CGPoint end,
                                        int steps) {
    PlatformTouchSimulator finger(window);
    auto hit = finger.down(start);
    hostSettle();
    if (!hit) {
        finger.up();
        return nullptr;
    }
    for (int step = 1; step <= steps; ++step) {
        const CGFloat part = static_cast<CGFloat>(step) / steps;
        finger.move(
            step == steps ? end : CGPointMake(start.x + (end.x - start.x) * part, start.y + (end.y - start.y) * part));
        hostSettle();
    }
    finger.up();
    hostSettle();
    return hit;
}

std::string hostScreenLine(const std::shared_ptr<UIWindow>& window) {
    const auto screen = PlatformVisibleViewController(window);
    const UIViewController* shown = screen.get();
    return "screen: " + (shown ? PlatformClassName(typeid(*shown)) : std::string("none"));
}

// A whole number from 1 to `most`, as a command's argument naming `what`.
int hostCount(const std::string& text, int most, const char* what) {
    std::size_t used = 0;
    int count = 0;
    try {
        count = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || count < 1 || count > most)
        throw std::invalid_argument(std::string("not ") + what + ": " + text);
    return count;
}
int hostPixels(const std::string& text) {
    return hostCount(text, 20000, "a width in pixels");
}

std::string hostYesNo(bool value) {
    return value ? "YES" : "NO";
}

// A quick action as the home screen offers it: the app's dynamic item of that
// type as the app stored it (title, subtitle, icon and user info), else the
// Info property list's static one, else a bare item titled by its type.
std::shared_ptr<UIApplicationShortcutItem> hostShortcutItem(const std::string& type) {
    for (const auto& item : UIApplication::sharedApplication()->shortcutItems()) {
        if (item && item->type == type)
            return std::make_shared<UIApplicationShortcutItem>(item->type, item->localizedTitle,
                                                               item->localizedSubtitle, item->iconName, item->userInfo);
    }
    const Json items = NSBundle::mainBundle()->objectForInfoDictionaryKey("UIApplicationShortcutItems");
    if (items.is_array()) {
        for (const auto& item : items) {
            if (!item.is_object()) continue;
            const auto text = [&item](const char* key) -> std::optional<std::string> {
                const auto found = item.find(key);
                if (found == item.end() || !found->is_string()) return std::nullopt;
                return found->get<std::string>();
            };
            const auto title = text("UIApplicationShortcutItemTitle");
            if (text("UIApplicationShortcutItemType") != type || !title) continue;
            const auto info = item.find("UIApplicationShortcutItemUserInfo");
            return std::make_shared<UIApplicationShortcutItem>(type, *title, text("UIApplicationShortcutItemSubtitle"),
                                                               text("UIApplicationShortcutItemIconFile"),
                                                               info != item.end() ? *info : Json(nullptr));
        }
    }
    return std::make_shared<UIApplicationShortcutItem>(type, type);
}
}  // namespace

void AppHost::addAppCommands() {
    auto application = [] { return UIApplication::sharedApplication(); };
    auto requireLaunched = [this] {
        if (!launched_) throw std::runtime_error("the app is not launched (use \"launch\" first)");
    };
    auto requireKeyWindow = [] {
        auto window = UIWindow::keyWindow();
        if (!window) throw std::runtime_error("no key window");
        return window;
    };

    commands_.addTakingRestOfLine(
        "launch", "launch [OPTIONS-JSON]", [this, application](const std::vector<std::string>& args) {
            if (launched_) return hostFailure("the app is already launched");
            if (!application_.delegateFactory)
                return hostFailure("no application delegate: this zun-app was built without the app's AppDelegate");
            Json options = nullptr;
            if (!args.empty()) {
                options = hostParseJson(args[0], "the launch options");
                if (!options.is_object()) throw std::invalid_argument("the launch options must be a JSON object");
            }
            // The demo server keeps its answers until the launch is done:
            // what the launch decides (the first tab, say) must not hang on
            // whether the static-files update it starts comes back before
            // its last step, which on loopback it sometimes does.
            FakeApplicationServer* held = demoServer_ ? &demoServer_->server() : nullptr;
            if (held) held->holdAnswers();
            try {
                PlatformApplicationMain(application_.delegateFactory, options);
            } catch (...) {
                if (held) held->releaseAnswers();
                throw;
            }
            // Queued behind the launch on the main queue.
            if (held) dispatch_async(dispatch_get_main_queue(), [held] { held->releaseAnswers(); });
            launched_ = true;
            hostSettle();  // the launch runs on the main run loop
            auto window = UIWindow::keyWindow();
            std::string text = "launched; state: " + hostStateName(application()->applicationState());
            return hostOk(text + "\n" + (window ? hostScreenLine(window) : "no key window"));
        });

    commands_.add("tree", "tree", [requireKeyWindow](const auto&) {
        auto window = requireKeyWindow();
        std::string text = hostScreenLine(window) + "\n" + viewTreeDescription(*window, /*withTreePaths=*/true);
        for (const auto& over : hostWindows(window)) {
            if (over.mark) text += std::string(over.name) + ":\n" + hostMarkedTreeDescription(over.window, over.mark);
        }
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return hostOk(text);
    });

    // A finger down at the centre of the view a text or a path names (in the
    // alerts' window, the key window or the keyboard's: hostWindows), held for
    // holdSeconds on the clock, and lifted; the finger touches what is in
    // front there (the keyboard over the screen, say). Reports the view hit
    // as `verb CLASS [PATH]`.
    auto touch = [this, requireKeyWindow](const std::vector<std::string>& args, const char* verb,
                                          double holdSeconds) -> AppHostCommands::Result {
        if (args.empty()) throw std::invalid_argument("expected the text a view shows or its tree path");
        const auto key = requireKeyWindow();
        const auto windows = hostWindows(key);
        std::string target = hostUnquoted(args[0]);
        auto named = *std::find_if(windows.begin(), windows.end(), [](const auto& w) { return w.mark == 0; });
        bool marked = false;
        for (const auto& candidate : windows) {
            if (!candidate.mark || !hostIsMarkedPath(target, candidate.mark)) continue;
            named = candidate;
            target = target.substr(1);
            marked = true;
        }
        if (!marked && !hostLooksLikeTreePath(target) && target.size() > 1 &&
            (target.front() == 'a' || target.front() == 'k') && hostLooksLikeTreePath(target.substr(1)))
            return hostFailure(std::string("no ") + (target.front() == 'a' ? "alert" : "keyboard") +
                               " on screen for path " + target);
        if (!marked && !hostLooksLikeTreePath(target)) {
            for (const auto& candidate : windows) {
                if (!PlatformViewsShowingText(candidate.window, target).empty() ||
                    !PlatformViewsLabelled(candidate.window, target).empty()) {
                    named = candidate;
                    break;
                }
            }
        }
        auto window = named.window;
        if (holdSeconds == 0 && !named.mark && !PlatformAlertWindow::window() && !hostLooksLikeTreePath(target) &&
            PlatformViewsShowingText(window, target).empty() && PlatformViewsLabelled(window, target).empty()) {
            // A titled item of a navigation bar in view.
            if (auto item = hostBarButtonItemTitled(window, target)) {
                item->simulateTap();
                hostSettle();
                return hostOk("tapped bar button \"" + target + "\"");
            }
        }
        std::string failure;
        auto view = hostViewNamed(window, target, failure);
        if (!view) return hostFailure(failure);
        // The finger lands on what is in front at the view's centre.
        const CGPoint screen = hostScreenPoint(window, hostCentreInWindow(view, window, target));
        if (auto front = PlatformWindowTouchedAt(screen); front && front != window) {
            const auto found =
                std::find_if(windows.begin(), windows.end(), [&front](const auto& w) { return w.window == front; });
            named = found != windows.end() ? *found : HostWindow{'?', "", front};
            window = front;
        }
        const CGPoint centre = hostWindowPoint(window, screen);
        const std::string pathMark = named.mark ? std::string(1, named.mark) : std::string();
        // Where the view hit is in the tree the person looked at, before the
        // touch changes anything (a row's selection, a new screen).
        const auto touched = window->hitTest(centre, nullptr);
        const auto pathBefore = touched ? PlatformTreePathOfView(window, touched) : std::nullopt;
        PlatformTouchSimulator finger(window);
        auto hit = finger.down(centre);
        if (holdSeconds > 0) advance(holdSeconds);
        finger.up();
        // Where the touch itself moved the view, before the work it queued
        // runs: what that work does depends on when answers and background
        // blocks come back, and the report stays the same run after run.
        const auto now = hit ? PlatformTreePathOfView(window, hit) : std::nullopt;
        hostSettle();
        if (!hit)
            return hostFailure("nothing takes touches at (" + hostNumber(centre.x) + " " + hostNumber(centre.y) + ")");
        const auto before = hit == touched ? pathBefore : std::nullopt;
        const UIView& hitView = *hit;
        std::string text = std::string(verb) + " " + PlatformClassName(typeid(hitView)) + " [" + pathMark +
                           before.value_or(now.value_or("?")) + "]";
        if (before && now != before) text += now ? " (now [" + pathMark + *now + "])" : " (now gone)";
        return hostOk(text);
    };
    commands_.addTakingRestOfLine("tap", "tap TEXT|PATH",
                                  [touch](const std::vector<std::string>& args) { return touch(args, "tapped", 0); });
    commands_.addTakingRestOfLine("long-press", "long-press TEXT|PATH", [touch](const std::vector<std::string>& args) {
        return touch(args, "long-pressed", kHostLongPressSeconds);
    });

    commands_.addTakingRestOfLine("type", "type TEXT", [](const std::vector<std::string>& args) {
        if (args.empty()) throw std::invalid_argument("expected the text to type");
        const std::string text = hostUnquoted(args[0]);
        auto responder = UIResponder::currentFirstResponder();
        auto field = std::dynamic_pointer_cast<UITextField>(responder);
        auto textView = std::dynamic_pointer_cast<UITextView>(responder);
        if (!field && !textView) return hostFailure("nothing is being edited (no text input is first responder)");
        // One key at a time, as a person types: each character is offered to
        // the input (and its delegate) on its own.
        enumerateComposedCharacterSequences(text, [&](std::string_view character, NSRange, bool&) {
            if (field)
                field->insertText(std::string(character));
            else
                textView->insertText(std::string(character));
        });
        hostSettle();
        // A password field echoes what the device shows of it: one mark a
        // character, never the text.
        if (field && field->isSecureTextEntry())
            return hostOk("text: \"" + std::string(utf16Length(field->text()), '*') + "\"");
        return hostOk("text: \"" + (field ? field->text() : textView->text()) + "\"");
    });

    commands_.add("return", "return", [](const std::vector<std::string>& args) {
        if (!args.empty()) throw std::invalid_argument("expected nothing after return");
        auto responder = UIResponder::currentFirstResponder();
        auto field = std::dynamic_pointer_cast<UITextField>(responder);
        auto textView = std::dynamic_pointer_cast<UITextView>(responder);
        if (!field && !textView) return hostFailure("nothing is being edited (no text input is first responder)");
        // The keyboard's return key is the key that types a line break: a
        // field asks its delegate and sends its end-on-exit action (a search
        // bar searches); a text view takes the line break.
        if (field)
            field->insertText("\n");
        else
            textView->insertText("\n");
        hostSettle();
        auto now = UIResponder::currentFirstResponder();
        return hostOk(std::string("return pressed; ") + (now ? "still editing" : "editing ended"));
    });

    // A finger down and up at a point of a view (its own coordinates): for
    // what a view draws without subviews of its own, such as cards it keeps
    // as layers.
    commands_.add("tap-at", "tap-at PATH X Y", [requireKeyWindow](const std::vector<std::string>& args) {
        if (args.size() != 3) throw std::invalid_argument("expected a tree path and a point in that view");
        auto window = requireKeyWindow();
        if (!hostLooksLikeTreePath(args[0])) throw std::invalid_argument("not a tree path: " + args[0]);
        auto view = PlatformViewAtTreePath(window, args[0]);
        if (!view) return hostFailure("no view at path " + args[0]);
        const CGPoint local = CGPointMake(hostParseNumber(args[1]), hostParseNumber(args[2]));
        if (!CGRectContainsPoint(view->bounds(), local))
            return hostFailure("(" + args[1] + " " + args[2] + ") is outside the view at " + args[0]);
        const CGPoint point = view->convertPoint(local, window);
        const auto touched = window->hitTest(point, nullptr);
        const auto pathBefore = touched ? PlatformTreePathOfView(window, touched) : std::nullopt;
        PlatformTouchSimulator finger(window);
        auto hit = finger.down(point);
        finger.up();
        // As tap: where the touch itself moved the view.
        const auto now = hit ? PlatformTreePathOfView(window, hit) : std::nullopt;
        hostSettle();
        if (!hit) return hostFailure("nothing takes touches at (" + args[1] + " " + args[2] + ") of " + args[0]);
        const auto before = hit == touched ? pathBefore : std::nullopt;
        const UIView& hitView = *hit;
        std::string text =
            "tapped " + PlatformClassName(typeid(hitView)) + " [" + before.value_or(now.value_or("?")) + "]";
        if (before && now != before) text += now ? " (now [" + *now + "])" : " (now gone)";
        return hostOk(text);
    });

    commands_.add("scroll", "scroll PATH DY", [requireKeyWindow](const std::vector<std::string>& args) {
        if (args.size() != 2) throw std::invalid_argument("expected a tree path and a distance in points");
        auto window = requireKeyWindow();
        if (!hostLooksLikeTreePath(args[0])) throw std::invalid_argument("not a tree path: " + args[0]);
        const double dy = hostParseNumber(args[1]);
        auto view = PlatformViewAtTreePath(window, args[0]);
        if (!view) return hostFailure("no view at path " + args[0]);
        auto scrollView = PlatformEnclosingScrollView(view);
        if (!scrollView) return hostFailure("the view at " + args[0] + " is not in a scroll view");
        // The finger moves against the content: scrolling down by dy drags up.
        PlatformScrollDragSimulator::drag(scrollView, {CGVectorMake(0, -dy)}, 0.25);
        hostSettle();
        const CGPoint offset = scrollView->contentOffset();
        return hostOk("content offset: (" + hostNumber(offset.x) + " " + hostNumber(offset.y) + ")");
    });

    commands_.add("drag", "drag FROM TO", [requireKeyWindow](const std::vector<std::string>& args) {
        if (args.size() != 2) throw std::invalid_argument("expected where the finger goes down and where it lifts");
        auto window = requireKeyWindow();
        std::string failure;
        auto from = hostViewNamed(window, hostUnquoted(args[0]), failure);
        if (!from) return hostFailure(failure);
        auto to = hostViewNamed(window, hostUnquoted(args[1]), failure);
        if (!to) return hostFailure(failure);
        const CGPoint start = hostCentreInWindow(from, window, hostUnquoted(args[0]));
        const CGPoint end = hostCentreInWindow(to, window, hostUnquoted(args[1]));
        const auto pathBefore = PlatformTreePathOfView(window, from);
        // Down, a step at a time to the middle and the end, as a finger moves.
        if (!hostSlideFinger(window, start, end, 2))
            return hostFailure("nothing takes touches at (" + hostNumber(start.x) + " " + hostNumber(start.y) + ")");
        return hostOk("dragged [" + pathBefore.value_or("?") + "] from (" + hostNumber(start.x) + " " +
                      hostNumber(start.y) + ") to (" + hostNumber(end.x) + " " + hostNumber(end.y) + ")");
    });

    // A finger swiped leftwards across the view, as a person uncovers a
    // row's delete button: down at its middle, kHostSwipeDistance points to
    // the left (stopping 5 points from the window's edge) in kHostSwipeSteps
    // steps, lifted; the run loop turns between the steps.
    commands_.addTakingRestOfLine("swipe", "swipe TEXT|PATH", [requireKeyWindow](const std::vector<std::string>& args) {
        if (args.empty()) throw std::invalid_argument("expected the text a view shows or its tree path");
        auto window = requireKeyWindow();
        const std::string target = hostUnquoted(args[0]);
        std::string failure;
        auto view = hostViewNamed(window, target, failure);
        if (!view) return hostFailure(failure);
        const CGPoint start = hostCentreInWindow(view, window, target);
        const CGPoint end = CGPointMake(std::max<CGFloat>(5, start.x - kHostSwipeDistance), start.y);
        const auto touched = window->hitTest(start, nullptr);
        const auto pathBefore = touched ? PlatformTreePathOfView(window, touched) : std::nullopt;
        auto hit = hostSlideFinger(window, start, end, kHostSwipeSteps);
        if (!hit)
            return hostFailure("nothing takes touches at (" + hostNumber(start.x) + " " + hostNumber(start.y) + ")");
        const UIView& hitView = *hit;
        return hostOk("swiped " + PlatformClassName(typeid(hitView)) + " [" + pathBefore.value_or("?") + "] from (" +
                      hostNumber(start.x) + " " + hostNumber(start.y) + ") to (" + hostNumber(end.x) + " " +
                      hostNumber(end.y) + ")");
    });

    commands_.add("back", "back", [requireKeyWindow](const auto&) {
        auto window = requireKeyWindow();
        auto screen = PlatformVisibleViewController(window);
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(screen);
        if (!navigation && screen) navigation = screen->navigationController();
        if (!navigation) return hostFailure("the screen in front is in no navigation controller");
        if (navigation->viewControllers().size() < 2) return hostFailure("nothing to go back to");
        navigation->popViewControllerAnimated(true);
        hostSettle();
        return hostOk(hostScreenLine(window));
    });

    // What a user closing and going back until the first screen does, at once
    // (without the animations): for a script that opens screens again and
    // again from the same place.
    commands_.add("back-to-root", "back-to-root", [requireKeyWindow](const auto&) {
        auto window = requireKeyWindow();
        auto root = window->rootViewController();
        int closed = 0;
        if (root && root->presentedViewController()) {
            for (auto shown = root->presentedViewController(); shown; shown = shown->presentedViewController())
                ++closed;
            root->dismissViewControllerAnimated(false, nullptr);
            hostSettle();
        }
        auto stack = std::dynamic_pointer_cast<UINavigationController>(root);
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(root))
            stack = std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController());
        if (stack && stack->viewControllers().size() > 1) {
            closed += static_cast<int>(stack->popToRootViewControllerAnimated(false).size());
            hostSettle();
        }
        return hostOk("closed " + std::to_string(closed) + "; " + hostScreenLine(window));
    });

    commands_.addTakingRestOfLine("open-url", "open-url URL",
                                  [requireLaunched, application](const std::vector<std::string>& args) {
                                      if (args.empty()) throw std::invalid_argument("expected a URL");
                                      requireLaunched();
                                      const auto url = NSURL::URLWithString(hostUnquoted(args[0]));
                                      if (!url) throw std::invalid_argument("not a URL: " + args[0]);
                                      const bool handled = application()->simulateOpenURL(*url, std::nullopt);
                                      hostSettle();
                                      return hostOk("handled: " + hostYesNo(handled));
                                  });

    commands_.addTakingRestOfLine(
        "quick-action", "quick-action TYPE [USERINFO-JSON]",
        [requireLaunched, application](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected the quick action's type");
            requireLaunched();
            const std::string& rest = args[0];
            const size_t blank = rest.find_first_of(" \t");
            const std::string type = rest.substr(0, blank);
            auto item = hostShortcutItem(type);
            // User info given with the command stands in for the item's own.
            if (blank != std::string::npos) item->userInfo = hostParseJson(rest.substr(blank + 1), "the user info");
            std::optional<bool> handled;
            application()->simulateShortcutItem(item, [&handled](bool answer) { handled = answer; });
            hostSettle();
            return hostOk("handled: " + (handled ? hostYesNo(*handled) : std::string("no answer yet")));
        });

    commands_.addTakingRestOfLine("push", "push PAYLOAD-JSON",
                                  [requireLaunched, application](const std::vector<std::string>& args) {
                                      if (args.empty())
                                          throw std::invalid_argument("expected the notification's payload");
                                      requireLaunched();
                                      const Json payload = hostParseJson(args[0], "the payload");
                                      if (!payload.is_object())
                                          throw std::invalid_argument("the payload must be a JSON object");
                                      auto answer = std::make_shared<std::optional<UIBackgroundFetchResult>>();
                                      application()->simulateRemoteNotification(
                                          payload, [answer](UIBackgroundFetchResult result) { *answer = result; });
                                      hostSettle();
                                      if (!*answer) return hostOk("fetch result: no answer yet");
                                      static const char* const names[] = {"new data", "no data", "failed"};
                                      return hostOk(std::string("fetch result: ") + names[static_cast<int>(**answer)]);
                                  });

    // The person answers the app's last request for notification settings:
    // granted, the app gets what it asked for (its categories and actions);
    // denied, no kinds and no categories.
    commands_.add(
        "notifications-permission", "notifications-permission grant|deny",
        [requireLaunched, application](const std::vector<std::string>& args) {
            if (args.size() != 1 || (args[0] != "grant" && args[0] != "deny"))
                throw std::invalid_argument("expected grant or deny");
            requireLaunched();
            const auto& asked = application()->requestedUserNotificationSettings();
            if (asked.empty()) return hostFailure("the app has not asked for notification settings");
            const bool granted = args[0] == "grant";
            application()->simulateUserNotificationSettings(
                granted ? asked.back() : UIUserNotificationSettings::settingsForTypes(UIUserNotificationTypeNone, {}));
            hostSettle();
            return hostOk(std::string("answer: ") + (granted ? "granted" : "denied"));
        });

    commands_.add("background", "background", [requireLaunched, application](const auto&) {
        requireLaunched();
        application()->simulateEnterBackground();
        hostSettle();
        return hostOk("state: " + hostStateName(application()->applicationState()));
    });
    commands_.add("foreground", "foreground", [requireLaunched, application](const auto&) {
        requireLaunched();
        application()->simulateEnterForeground();
        hostSettle();
        return hostOk("state: " + hostStateName(application()->applicationState()));
    });

    commands_.add("wait-idle", "wait-idle", [this](const auto&) {
        if (!waitIdle(kWaitIdleTimeout))
            return hostFailure("still busy after " + hostNumber(kWaitIdleTimeout) + " s (" +
                               std::to_string(PlatformURLLoader::shared().transferCount()) +
                               " network transfers under way)");
        return hostOk();
    });

    // A picture of the screen; without a width it is kept for the contact
    // sheet under its file's name.
    commands_.add("shot", "shot FILE.png [WIDTH]", [this, requireKeyWindow](const std::vector<std::string>& args) {
        if (args.empty() || args.size() > 2) throw std::invalid_argument("expected the picture's file name");
        std::optional<int> width;
        if (args.size() == 2) width = hostPixels(args[1]);
        auto window = requireKeyWindow();
        hostSettle();
        const std::string name = hostUnquoted(args[0]);
        std::filesystem::path file = name;
        if (file.is_relative()) file = PlatformSandbox::root() / file;
        auto picture = PlatformScreenPictureOfWindow(window);
        if (!picture) return hostFailure("the key window has nothing to picture");
        const auto [w, h] = pictures_.write(picture, file, file.stem().string(), width);
        return hostOk("wrote " + name + ": " + hostScreenLine(window) + ", " + std::to_string(w) + " x " +
                      std::to_string(h) + " pixels");
    });

    // The pictures taken so far at full size, on one sheet with their names
    // (less those named after "without").
    commands_.add("contact-sheet", "contact-sheet FILE.png [WIDTH [COLUMNS]] [without NAME...]",
                  [this](std::vector<std::string> args) {
                      std::set<std::string> without;
                      if (const auto cut = std::find(args.begin(), args.end(), "without"); cut != args.end()) {
                          if (cut + 1 == args.end()) throw std::invalid_argument("expected names after without");
                          for (auto name = cut + 1; name != args.end(); ++name) without.insert(hostUnquoted(*name));
                          args.erase(cut, args.end());
                      }
                      if (args.empty() || args.size() > 3)
                          throw std::invalid_argument("expected the sheet's file name");
                      const int width = args.size() >= 2 ? hostPixels(args[1]) : kContactSheetWidth;
                      std::optional<int> columns;
                      if (args.size() == 3) columns = hostCount(args[2], 100, "a number of columns");
                      auto sheet = pictures_.contactSheet(width, columns, without);
                      if (!sheet)
                          return hostFailure(pictures_.keptCount() ? "every picture taken is left out"
                                                                   : "no picture taken yet (shot FILE.png)");
                      const std::string name = hostUnquoted(args[0]);
                      std::filesystem::path file = name;
                      if (file.is_relative()) file = PlatformSandbox::root() / file;
                      const auto [w, h] = pictures_.write(sheet, file, file.stem().string(), width);
                      return hostOk("wrote " + name + ": " + std::to_string(pictures_.keptCount(without)) +
                                    " pictures, " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
                  });

    // The picture an image view shows: the bundle's name for it, else its
    // size in pixels; and, when the app's web image loading put it there, the
    // path of the address it came from (the host and port differ run to run).
    commands_.add("image", "image PATH", [requireKeyWindow](const std::vector<std::string>& args) {
        if (args.size() != 1 || !hostLooksLikeTreePath(args[0]))
            throw std::invalid_argument("expected the tree path of an image view");
        auto window = requireKeyWindow();
        auto view = PlatformViewAtTreePath(window, args[0]);
        auto imageView = std::dynamic_pointer_cast<UIImageView>(view);
        if (!imageView) return hostFailure((view ? "no image view at path " : "no view at path ") + args[0]);
        const UIImageView& shownView = *imageView;
        std::string text = PlatformClassName(typeid(shownView)) + " [" + args[0] + "]: ";
        const auto image = imageView->image();
        if (!image) {
            text += "no picture";
        } else if (image->name()) {
            text += "\"" + *image->name() + "\"";
        } else {
            const CGImageRef bitmap = image->CGImage();
            text += bitmap ? std::to_string(bitmap->width()) + " x " + std::to_string(bitmap->height()) + " pixels"
                           : std::string("a picture without pixels");
        }
        if (const auto url = imageURL(*imageView)) text += ", loaded from " + url->path();
        return hostOk(text);
    });

    // A screen by its class name, for screens a script cannot reach by taps
    // from where it stands: pushed on the navigation stack of the screen in
    // front, animated.
    commands_.addTakingRestOfLine(
        "open-screen", "open-screen CLASS [ARGUMENTS-JSON]",
        [this, requireLaunched, requireKeyWindow](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected a screen class name");
            requireLaunched();
            if (!application_.makeScreen)
                return hostFailure("no screens by name: this zun-app was built without the app's screens");
            const std::string& rest = args[0];
            const size_t blank = rest.find_first_of(" \t");
            const std::string className = rest.substr(0, blank);
            Json arguments = Json::object();
            if (blank != std::string::npos) {
                arguments = hostParseJson(rest.substr(blank + 1), "the arguments");
                if (!arguments.is_object()) throw std::invalid_argument("the arguments must be a JSON object");
            }
            auto window = requireKeyWindow();
            auto screen = PlatformVisibleViewController(window);
            auto navigation = std::dynamic_pointer_cast<UINavigationController>(screen);
            if (!navigation && screen) navigation = screen->navigationController();
            if (!navigation) return hostFailure("the screen in front is in no navigation controller");
            auto opened = application_.makeScreen(className, arguments);
            if (!opened) return hostFailure("the app makes no screen \"" + className + "\" of these arguments");
            navigation->pushViewController(opened, true);
            hostSettle();
            return hostOk(hostScreenLine(window));
        });

    commands_.add("log", "log", [this](const auto&) {
        if (!application_.appEventLog)
            return hostFailure("no app event log: this zun-app was built without the app's event log");
        std::string text = application_.appEventLog();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return hostOk(text);
    });

    // 3D Touch: a firm press on a view, to the preview (and on into it).
    commands_.add("force-touch", "force-touch on|off", [](const std::vector<std::string>& args) {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
            throw std::invalid_argument("expected on or off");
        PlatformDevice::setSupportsForceTouch(args[0] == "on");
        return hostOk(std::string("3D Touch: ") + (PlatformDevice::supportsForceTouch() ? "on" : "off"));
    });

    commands_.addTakingRestOfLine(
        "firm-press", "firm-press TEXT|PATH [commit]", [requireKeyWindow](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected the text a view shows or its tree path");
            auto window = requireKeyWindow();
            std::string target = args[0];
            bool commit = false;
            if (const size_t at = target.rfind(" commit");
                at != std::string::npos && at + 7 == target.size() && at > 0) {
                commit = true;
                target = target.substr(0, at);
            }
            target = hostUnquoted(target);
            if (!PlatformDevice::supportsForceTouch())
                return hostFailure("this device's screen senses no force (use \"force-touch on\")");
            std::string failure;
            auto view = hostViewNamed(window, target, failure);
            if (!view) return hostFailure(failure);
            PlatformTouchSimulator finger(window);
            finger.down(hostCentreInWindow(view, window));
            finger.press(PlatformPreviewPresentation::kPeekForce);
            hostSettle();
            auto previewed = PlatformPreviewPresentation::previewedViewController();
            if (!previewed) {
                finger.up();
                hostSettle();
                return hostOk("no preview");
            }
            const UIViewController& previewedScreen = *previewed;
            std::string text = "preview: " + PlatformClassName(typeid(previewedScreen));
            if (commit) finger.press(PlatformPreviewPresentation::kPopForce);
            finger.up();
            hostSettle();
            if (commit) text += "\ncommitted; " + hostScreenLine(window);
            return hostOk(text);
        });

    commands_.addTakingRestOfLine(
        "notification-action", "notification-action ACTION PAYLOAD-JSON [\"TYPED TEXT\"]",
        [this, requireLaunched, application](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected the action's identifier and the payload");
            requireLaunched();
            const std::string& rest = args[0];
            const size_t blank = rest.find_first_of(" \t");
            if (blank == std::string::npos) throw std::invalid_argument("expected the notification's payload");
            const std::string identifier = rest.substr(0, blank);
            // The payload is the JSON object that follows; a JSON string
            // after it is the text the user typed.
            std::istringstream in(rest.substr(blank + 1));
            Json payload;
            Json typed;
            try {
                in >> payload;
                in >> std::ws;
                if (in.peek() != std::char_traits<char>::eof()) in >> typed;
            } catch (const std::exception&) {
                throw std::invalid_argument("the payload (and the typed text) must be JSON: " + rest.substr(blank + 1));
            }
            in >> std::ws;
            if (!payload.is_object() || (!typed.is_null() && !typed.is_string()) ||
                in.peek() != std::char_traits<char>::eof())
                throw std::invalid_argument("expected a JSON object and at most one JSON text after it");
            std::optional<std::string> text;
            if (typed.is_string()) text = typed.get<std::string>();
            auto done = std::make_shared<bool>(false);
            if (!application()->simulateUserNotificationAction(
                    payload, identifier, text, UIUserNotificationActionContextDefault, [done] { *done = true; }))
                return hostFailure("the notification offers no action \"" + identifier +
                                   (text ? "\" that takes text" : "\"") + " (see its \"aps\" category)");
            hostSettle();
            // An app that works on (sends a typed reply, say) tells the system
            // when it is done: that is waited for as wait-idle waits, until it
            // comes (a reply may go out only once the chat has connected again,
            // which one idle wait can see before it starts) or
            // kNotificationActionWait seconds of real time have passed.
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(kNotificationActionWait);
            while (!*done && std::chrono::steady_clock::now() < deadline) {
                waitIdle(kWaitIdleTimeout);
                if (!*done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return hostOk(std::string("action handled; completion ") + (*done ? "called" : "not called yet"));
        });

    // Location: the user's answer to the permission prompt, fixes, places.
    commands_.add("location-permission", "location-permission allow|deny", [](const std::vector<std::string>& args) {
        if (args.size() != 1 || (args[0] != "allow" && args[0] != "deny"))
            throw std::invalid_argument("expected allow or deny");
        if (!PlatformLocationServices::answerAuthorizationPrompt(args[0] == "allow"))
            return hostFailure("the app shows no location permission prompt");
        hostSettle();
        return hostOk(std::string("location: ") + (args[0] == "allow" ? "allowed" : "denied"));
    });

    commands_.add(
        "location-fix", "location-fix LATITUDE LONGITUDE [ACCURACY-METRES]", [](const std::vector<std::string>& args) {
            if (args.size() < 2 || args.size() > 3)
                throw std::invalid_argument("expected a latitude, a longitude and an optional accuracy");
            const auto coordinate = CLLocationCoordinate2DMake(hostParseNumber(args[0]), hostParseNumber(args[1]));
            if (!CLLocationCoordinate2DIsValid(coordinate)) throw std::invalid_argument("not a place on Earth");
            const double accuracy = args.size() == 3 ? hostParseNumber(args[2]) : 65;
            if (accuracy < 0) throw std::invalid_argument("the accuracy is a distance in metres");
            PlatformLocationServices::simulateLocation(
                std::make_shared<CLLocation>(coordinate, 0, accuracy, -1, NSDate::date()));
            hostSettle();
            return hostOk("location: " + hostNumber(coordinate.latitude) + " " + hostNumber(coordinate.longitude) +
                          " within " + hostNumber(accuracy) + " m");
        });

    commands_.addTakingRestOfLine(
        "placemarks", "placemarks FILE|JSON-ARRAY", [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected a placemark table (a JSON array) or its file");
            const std::string source = hostUnquoted(args[0]);
            std::string text = source;
            if (source.front() != '[' && source.front() != '{') {
                std::ifstream file(inputFile(source));
                if (!file) return hostFailure("cannot read " + source);
                text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
            std::string error;
            auto entries = PlatformPlacemarkTable::entriesFromJSON(hostParseJson(text, "the placemark table"), &error);
            if (!entries) throw std::invalid_argument(error);
            const size_t count = entries->size();
            PlatformPlacemarkTable::setEntries(std::move(*entries));
            return hostOk(std::to_string(count) + (count == 1 ? " place" : " places"));
        });
}
