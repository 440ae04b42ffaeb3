#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIGestureRecognizer;
class UIView;
class UIViewController;
class UIViewControllerPreviewing;
class UIWindow;

enum UIForceTouchCapability : long {
    UIForceTouchCapabilityUnknown = 0,
    UIForceTouchCapabilityUnavailable = 1,
    UIForceTouchCapabilityAvailable = 2,
};

// The traits a controller works in; only what the app reads.
class UITraitCollection : public NSObject {
public:
    // Available when the device has a pressure-sensing screen
    // (PlatformDevice::supportsForceTouch), unavailable otherwise.
    UIForceTouchCapability forceTouchCapability() const;
};

// The two questions of a firm press on a registered source view.
class UIViewControllerPreviewingDelegate {
public:
    virtual ~UIViewControllerPreviewingDelegate() = default;
    // location: in the context's source view. Null: no preview here.
    virtual std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) = 0;
    // The user pressed on into the preview: show it for real (push, present).
    virtual void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                                       const std::shared_ptr<UIViewController>& controller) = 0;
};

// One registration of a source view for previews (what
// registerForPreviewingWithDelegate answers).
class UIViewControllerPreviewing : public NSObject {
public:
    UIViewControllerPreviewing(const std::shared_ptr<UIViewControllerPreviewingDelegate>& delegate,
                               const std::shared_ptr<UIView>& sourceView);
    ~UIViewControllerPreviewing() override;

    std::shared_ptr<UIViewControllerPreviewingDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<UIView> sourceView() const { return sourceView_.lock(); }
    // The part of the source view the preview grows out of; the delegate sets
    // it in viewControllerForLocation. Default: the source view's bounds.
    CGRect sourceRect() const;
    void setSourceRect(CGRect rect) { sourceRect_ = rect; }
    // The recogniser that watches the source view's touches for a firm press,
    // for failure requirements of other recognisers.
    const std::shared_ptr<UIGestureRecognizer>& previewingGestureRecognizerForFailureRelationship() const {
        return recognizer_;
    }

    // Registration (UIViewController): puts the recogniser on the source view
    // or takes it off.
    void platformAttach();
    void platformDetach();

private:
    std::weak_ptr<UIViewControllerPreviewingDelegate> delegate_;
    std::weak_ptr<UIView> sourceView_;
    CGRect sourceRect_ = CGRectNull;
    std::shared_ptr<UIGestureRecognizer> recognizer_;
};

enum UIPreviewActionStyle : long {
    UIPreviewActionStyleDefault = 0,
    UIPreviewActionStyleSelected = 1,
    UIPreviewActionStyleDestructive = 2,
};

// An action under a preview (the user swipes the preview up to see them).
class UIPreviewAction : public NSObject {
public:
    using Handler = std::function<void(const std::shared_ptr<UIPreviewAction>& action,
                                       const std::shared_ptr<UIViewController>& previewViewController)>;
    static std::shared_ptr<UIPreviewAction> actionWithTitle(std::string title, UIPreviewActionStyle style,
                                                            Handler handler);
    const std::string& title() const { return title_; }
    UIPreviewActionStyle style() const { return style_; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    UIPreviewActionStyle style_ = UIPreviewActionStyleDefault;
    Handler handler_;
};

// The preview on screen (one at a time), shown by a firm press: the
// previewed controller is the root of a window of its own over the app (never
// key), sized to its preferredContentSize when it has one (centred), else the
// screen inset by kPreviewInset; it gets its appearance calls as it shows and
// goes. For tests and the app host.
class PlatformPreviewPresentation {
public:
    static constexpr CGFloat kPreviewInset = 10;
    // A touch pressed this firmly on a registered source view asks for a
    // preview (peek); pressed on to kPopForce it opens it (pop).
    static constexpr double kPeekForce = 0.5 * 20.0 / 3.0;
    static constexpr double kPopForce = 0.9 * 20.0 / 3.0;

    static bool isShowing();
    static std::shared_ptr<UIViewController> previewedViewController();
    static std::shared_ptr<UIViewControllerPreviewing> context();
    static std::shared_ptr<UIWindow> window();
    // The previewed controller's previewActionItems, as shown under it.
    static std::vector<std::shared_ptr<UIPreviewAction>> actions();
    // The user chose action i: the preview goes, then the action's handler
    // runs. False when nothing is shown or i is out of range.
    static bool selectAction(size_t index);

    // The recogniser's side.
    static void show(const std::shared_ptr<UIViewControllerPreviewing>& context,
                     const std::shared_ptr<UIViewController>& controller);
    // Takes the preview down; answers the controller it showed.
    static std::shared_ptr<UIViewController> dismiss();
};
