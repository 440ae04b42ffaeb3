#include "Platform/UIKit/UIViewControllerPreviewing.h"

#include <algorithm>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// Watches one finger's force on a source view: past the peek force it asks
// the delegate for a preview (and begins when there is one, taking the touch
// from the views and controls), past the pop force it commits. Lifting the
// finger in between takes the preview away.
class PreviewingGestureRecognizer : public UIGestureRecognizer {
public:
    explicit PreviewingGestureRecognizer(std::weak_ptr<UIViewControllerPreviewing> context)
        : context_(std::move(context)) {}

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override {
        UIGestureRecognizer::touchesBegan(touches, event);
        if (numberOfTouches() > 1 && state() == UIGestureRecognizerStatePossible)
            setState(UIGestureRecognizerStateFailed);
    }

    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override {
        UIGestureRecognizer::touchesMoved(touches, event);
        if (touches.empty()) return;
        const double force = touches.front()->force();
        if (state() == UIGestureRecognizerStatePossible) {
            if (force < PlatformPreviewPresentation::kPeekForce) return;
            peek(touches.front());
            return;
        }
        if (!isActive() || shown_ != PlatformPreviewPresentation::previewedViewController()) return;
        if (force >= PlatformPreviewPresentation::kPopForce) {
            commit();
        } else {
            setState(UIGestureRecognizerStateChanged);
        }
    }

    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override {
        UIGestureRecognizer::touchesEnded(touches, event);
        finish();
    }

    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches,
                          const std::shared_ptr<UIEvent>& event) override {
        UIGestureRecognizer::touchesCancelled(touches, event);
        finish();
    }

    void reset() override {
        UIGestureRecognizer::reset();
        shown_.reset();
    }

private:
    void peek(const std::shared_ptr<UITouch>& touch) {
        auto context = context_.lock();
        auto delegate = context ? context->delegate() : nullptr;
        auto source = context ? context->sourceView() : nullptr;
        // One preview at a time: a second registration under the same finger
        // is not asked.
        if (!delegate || !source || PlatformPreviewPresentation::isShowing()) {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
        auto controller = delegate->previewingContextViewControllerForLocation(context, touch->locationInView(source));
        if (!controller) {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
        setState(UIGestureRecognizerStateBegan);
        if (!isActive()) return;  // another recogniser holds the touch
        shown_ = controller;
        PlatformPreviewPresentation::show(context, controller);
    }

    void commit() {
        auto context = context_.lock();
        setState(UIGestureRecognizerStateEnded);
        auto controller = PlatformPreviewPresentation::dismiss();
        shown_.reset();
        if (!context || !controller) return;
        if (auto delegate = context->delegate()) delegate->previewingContextCommitViewController(context, controller);
    }

    void finish() {
        if (isActive()) {
            setState(UIGestureRecognizerStateCancelled);
            if (shown_ && shown_ == PlatformPreviewPresentation::previewedViewController())
                PlatformPreviewPresentation::dismiss();
            shown_.reset();
        } else if (state() == UIGestureRecognizerStatePossible) {
            setState(UIGestureRecognizerStateFailed);
        }
    }

    std::weak_ptr<UIViewControllerPreviewing> context_;
    std::shared_ptr<UIViewController> shown_;
};

struct PreviewState {
    std::shared_ptr<UIViewControllerPreviewing> context;
    std::shared_ptr<UIViewController> controller;
    std::shared_ptr<UIWindow> window;
};

PreviewState& previewState() {
    static PreviewState state;
    return state;
}

}  // namespace

UIForceTouchCapability UITraitCollection::forceTouchCapability() const {
    return PlatformDevice::supportsForceTouch() ? UIForceTouchCapabilityAvailable : UIForceTouchCapabilityUnavailable;
}

UIViewControllerPreviewing::UIViewControllerPreviewing(
    const std::shared_ptr<UIViewControllerPreviewingDelegate>& delegate, const std::shared_ptr<UIView>& sourceView)
    : delegate_(delegate), sourceView_(sourceView) {}

UIViewControllerPreviewing::~UIViewControllerPreviewing() = default;

CGRect UIViewControllerPreviewing::sourceRect() const {
    if (!CGRectIsNull(sourceRect_)) return sourceRect_;
    auto view = sourceView();
    return view ? view->bounds() : CGRectZero;
}

void UIViewControllerPreviewing::platformAttach() {
    if (!recognizer_) recognizer_ = std::make_shared<PreviewingGestureRecognizer>(self<UIViewControllerPreviewing>());
    if (auto view = sourceView()) view->addGestureRecognizer(recognizer_);
}

void UIViewControllerPreviewing::platformDetach() {
    if (auto view = sourceView(); view && recognizer_) view->removeGestureRecognizer(recognizer_);
}

std::shared_ptr<UIPreviewAction> UIPreviewAction::actionWithTitle(std::string title, UIPreviewActionStyle style,
                                                                  Handler handler) {
    auto action = std::make_shared<UIPreviewAction>();
    action->title_ = std::move(title);
    action->style_ = style;
    action->handler_ = std::move(handler);
    return action;
}

bool PlatformPreviewPresentation::isShowing() {
    return previewState().controller != nullptr;
}

std::shared_ptr<UIViewController> PlatformPreviewPresentation::previewedViewController() {
    return previewState().controller;
}

std::shared_ptr<UIViewControllerPreviewing> PlatformPreviewPresentation::context() {
    return previewState().context;
}

std::shared_ptr<UIWindow> PlatformPreviewPresentation::window() {
    return previewState().window;
}

std::vector<std::shared_ptr<UIPreviewAction>> PlatformPreviewPresentation::actions() {
    auto controller = previewState().controller;
    return controller ? controller->previewActionItems() : std::vector<std::shared_ptr<UIPreviewAction>>{};
}

bool PlatformPreviewPresentation::selectAction(size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto shown = actions();
    if (index >= shown.size()) return false;
    auto action = shown[index];
    auto controller = dismiss();
    if (action->handler()) action->handler()(action, controller);
    return true;
}

void PlatformPreviewPresentation::show(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                       const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (isShowing()) dismiss();
    auto& state = previewState();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    CGRect frame = CGRectInset(screen, kPreviewInset, kPreviewInset);
    const CGSize preferred = controller->preferredContentSize();
    if (preferred.width > 0 && preferred.height > 0) {
        const CGSize size =
            CGSizeMake(std::min(preferred.width, frame.size.width), std::min(preferred.height, frame.size.height));
        frame = CGRectMake(CGRectGetMidX(screen) - size.width / 2, CGRectGetMidY(screen) - size.height / 2, size.width,
                           size.height);
    }
    state.context = context;
    state.controller = controller;
    state.window = std::make_shared<UIWindow>(frame);
    state.window->setWindowLevel(UIWindowLevelAlert);
    state.window->setHidden(false);
    state.window->setRootViewController(controller);
}

std::shared_ptr<UIViewController> PlatformPreviewPresentation::dismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& state = previewState();
    auto controller = std::move(state.controller);
    auto window = std::move(state.window);
    state.context.reset();
    if (window) {
        window->setRootViewController(nullptr);
        window->setHidden(true);
    }
    return controller;
}

std::shared_ptr<UITraitCollection> UIViewController::traitCollection() const {
    return std::make_shared<UITraitCollection>();
}

std::shared_ptr<UIViewControllerPreviewing> UIViewController::registerForPreviewingWithDelegate(
    const std::shared_ptr<UIViewControllerPreviewingDelegate>& delegate, const std::shared_ptr<UIView>& sourceView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!delegate || !sourceView) return nullptr;
    auto context = std::make_shared<UIViewControllerPreviewing>(delegate, sourceView);
    context->platformAttach();
    previewingContexts_.push_back(context);
    return context;
}

void UIViewController::unregisterForPreviewingWithContext(const std::shared_ptr<UIViewControllerPreviewing>& context) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(previewingContexts_.begin(), previewingContexts_.end(), context);
    if (it == previewingContexts_.end()) return;
    (*it)->platformDetach();
    previewingContexts_.erase(it);
}

std::vector<std::shared_ptr<UIPreviewAction>> UIViewController::previewActionItems() const {
    return {};
}
