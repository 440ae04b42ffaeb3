#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIBarButtonItem;
class UIView;
class UIViewController;
class UIWindow;

// The tap census: from the root tab bar it visits every screen it can reach
// by taps, to a depth, taps every visible, enabled control on each (a button,
// a switch, a segment, a text input, a row or cell, a view with a tap
// gesture, a titled bar button item, a tab) and records what each tap did:
// opened a screen (pushed or presented, which one), went back, showed an
// alert or action sheet, a HUD or a toast, handed a URL to the system, began
// editing, changed what the screen shows, sent a request to the demo's
// servers, or nothing. Between taps it brings back the screen it was on:
// alerts answered with their cancel button, HUDs, toasts and the keyboard
// put away, presented screens dismissed, pushed ones popped, the tab
// selected again, views a tap laid over the window taken away; when that is
// not the screen (a tap closed it) or a control can no longer be touched, it
// opens the screen again from the root by the taps that first led there.
// Each screen is visited once by its class; on the first visit the screen
// lint (AppHostLint) reads it.
//
// What the census needs of the host: its clock and idle waits, what the
// demo's servers were asked, whether a user is logged in, and a picture
// keeper for each new screen (none when no pictures are asked for).
// Main thread.
class AppHostCensus {
public:
    struct Services {
        std::function<void(double seconds)> advance;
        std::function<void()> waitIdle;
        // How many requests the demo's servers took so far, and those from
        // the nth on as "METHOD /path" (both may be empty: no servers).
        std::function<std::size_t()> requestCount;
        std::function<std::vector<std::string>(std::size_t from)> requestsFrom;
        std::function<bool()> loggedIn;
        // Keeps a picture of a screen reached for the first time.
        std::function<void(const std::string& screen)> picture;
    };

    struct Figures {
        std::size_t screens = 0;   // screen classes reached
        std::size_t explored = 0;  // of which their controls were tapped
        std::size_t taps = 0;
        std::vector<std::string> dead;                // tap paths of the taps that did nothing
        std::map<std::string, std::size_t> findings;  // lint kind → count
        std::size_t unreachable = 0;                  // controls it could not come back to
    };

    AppHostCensus(Services services, int depth);

    // Runs the census from the root tab bar of the key window; each line it
    // prints goes to `print` as it goes. Answers the figures.
    Figures run(const std::function<void(const std::string&)>& print);

    // The summary lines of the figures.
    static std::string summary(const Figures& figures);

    // How long the clock runs after each tap: past a screen's transition and
    // the double-tap interval, so no two taps count as one double tap.
    static constexpr double kSettleSeconds = 0.6;
    // At most this many controls are tapped on one screen.
    static constexpr std::size_t kControlsPerScreen = 80;
    // A screen left before its last control is explored again from another
    // way there, up to this many times in all.
    static constexpr int kAttemptsPerScreen = 3;
    // A screen's main list is scrolled down at most this many pages for the
    // controls below the first.
    static constexpr int kPagesPerScreen = 4;

    struct Control {
        std::string label;  // what a person reads on it
        std::string kind;   // its class, or "bar item", "segment"
        std::string path;   // tree path when enumerated
        std::weak_ptr<UIView> view;
        std::weak_ptr<UIBarButtonItem> item;  // a titled bar item drawn by its bar
        CGPoint point{};                      // where the finger goes, in the window
        // Scrolled into view: the scroll view's tree path and its content
        // offset then (none: on the screen as it opens).
        std::string scrollPath;
        std::optional<CGPoint> scrollOffset;
    };
    // The controls a person can touch on the key window now, in tree order.
    static std::vector<Control> controls(const std::shared_ptr<UIWindow>& window);

private:
    struct Step {
        Control control;
        std::string screen;  // the class of the screen it led to
    };
    struct Snapshot;
    // What a tap did, told by two snapshots.
    struct Outcome {
        std::vector<std::string> events;
        std::string opened;  // the class of the screen it opened
        bool alert = false;
        bool closed = false;    // the screen it was on went away
        bool replaced = false;  // … and the one it opened is not one below it
        bool switched = false;  // another tab is in front
    };
    Snapshot take(const std::shared_ptr<UIWindow>& window) const;
    // Screen changes, alerts, the HUD, toasts, URLs, editing and the login
    // always; with `shows`, also what the screen shows and the requests.
    Outcome compare(const Snapshot& before, const Snapshot& after, bool shows) const;
    std::string pathText(const std::vector<Step>& path, const Control& last) const;

    void explore(const std::vector<Step>& path, int depth);
    bool tapControl(const std::shared_ptr<UIWindow>& window, const Control& control);
    // Scrolls the control's scroll view to where the control showed.
    void scrollTo(const std::shared_ptr<UIWindow>& window, const Control& control);
    // Scrolls the screen's main list a page further down; false at its end.
    bool nextPage(const std::shared_ptr<UIWindow>& window, std::string& scrollPath, CGPoint& offset);
    std::shared_ptr<UIView> locate(const std::shared_ptr<UIWindow>& window, const Control& control) const;
    bool restore(const Snapshot& before);
    // Opens the screen of that class again from the tab's first screen by
    // the path's taps; false when they lead elsewhere.
    bool reopen(const std::vector<Step>& path, const std::string& screen);
    void closeEverything();
    void firstVisit(const std::string& screen);
    void settle();

    Services services_;
    int depth_;
    std::function<void(const std::string&)> print_;
    std::set<std::string> reached_;
    std::set<std::string> explored_;
    Figures figures_;
    std::size_t tabIndex_ = 0;
    std::string tabTitle_;
    std::string rootScreen_;  // the class of the tab's first screen
    std::map<std::string, int> attempts_;
    // The controls tapped on each screen (a screen visited again goes on
    // from there).
    std::map<std::string, std::set<std::string>> tapped_;
    std::map<std::string, std::size_t> tapsOn_;
    // The latest taps from the tab's first screen that opened each screen.
    std::map<std::string, std::vector<Step>> pathTo_;
};
