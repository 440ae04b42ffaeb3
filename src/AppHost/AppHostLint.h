#pragma once
#include <memory>
#include <string>
#include <vector>

class UIImage;
class UIWindow;

// What a person would see wrong on the screen in front, read from the key
// window's view tree and its picture (as `shot` takes it):
// - "text cut": a label (a button's title included) whose text needs more
//   than its frame: more lines or width than it may show (it is truncated),
//   or a frame lower than the lines it draws (their glyphs are cut);
// - "under a bar": a text or picture that lies under a navigation bar or a
//   tab bar that hides it: under a top bar anything (the screen is read as it
//   opened, its lists at their tops), under a bottom bar what its scroll views
//   cannot scroll up into view (a background that spans the whole bar is left
//   alone, as is anything under a bar the screen made see-through);
// - "flat view": a view that holds a text or a picture but is 0 or 1 point
//   in one dimension (a hairline picture in a hairline view is not flat);
// - "image not loaded": an image view or button still showing the default
//   placeholder once the screen has settled (its load failed, or it had
//   nothing to load);
// - "texts overlap": two texts whose drawn boxes overlap;
// - "low contrast": a text whose colour against what the picture shows
//   behind it (the commonest colour of its text box) is below 3:1, by the
//   relative-luminance ratio accessibility checkers use;
// - "two failure placeholders": more than one failure placeholder (a page's
//   failure look, a list footer's failed page) on the screen.
// Main thread.
struct AppHostLintFinding {
    std::string kind;
    std::string path;    // the view's tree path in the key window
    std::string view;    // its class and the text it shows
    std::string detail;  // what was measured
};

class AppHostLint {
public:
    // The kinds above, in the order counts are printed.
    static const std::vector<std::string>& kinds();
    // The findings on the window as it is now; the picture is the window's
    // screen picture (taken when null).
    static std::vector<AppHostLintFinding> lint(const std::shared_ptr<UIWindow>& window,
                                                std::shared_ptr<UIImage> picture = nullptr);
    // "[PATH] VIEW: KIND (DETAIL)".
    static std::string line(const AppHostLintFinding& finding);
    // The WCAG contrast ratio of two colours (0…1 components, opaque).
    static double contrastRatio(const double first[3], const double second[3]);
};
