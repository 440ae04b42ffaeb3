#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSParagraphStyle.h"

class UIFont;
class UIImage;
class UIView;

// Small rounded boxes shown over a view for a few seconds (toasts), keyed
// toasts that reuse one box per key, and an activity box with a spinner.
// The state lives in associated objects of the host and of each toast.
//
// A toast is hidden by its one-shot timer on the main run loop's default
// mode (so its time does not run out while a scroll view is dragged); the
// timer holds the host and the toast until it fires. Nothing here installs
// a tap recogniser: handleToastTapped serves one a caller attaches. Main
// thread only.

// Where a toast goes: "top" or "center" (any case), a centre point, or
// anything else (the bottom).
using ToastPosition = std::variant<std::monostate, std::string, CGPoint>;

inline constexpr double kToastDefaultDuration = 3.0;
inline constexpr double kToastFadeDuration = 0.2;
inline constexpr CGFloat kToastEdgeDistance = 10;

void makeToast(const std::shared_ptr<UIView>& host, const std::string& message);
void makeToast(const std::shared_ptr<UIView>& host, const std::optional<std::string>& message, double duration,
               const ToastPosition& position, const std::optional<std::string>& title = std::nullopt,
               const std::shared_ptr<UIImage>& image = nullptr);
// The titled look of the style sheet; fades in.
void makeTitledToast(const std::shared_ptr<UIView>& host, const std::string& message, double duration,
                     const ToastPosition& position, const std::string& title);
// The box kept under the key (made on first use, its size fixed then) with
// the new message; shown again even while it is up.
void makeToastReplacingPreviousToastWithKey(const std::shared_ptr<UIView>& host, const std::string& message,
                                            const std::string& key, double duration, const ToastPosition& position);

void showToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast);
void showToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast, double duration,
               const ToastPosition& position, std::function<void()> tapCallback = nullptr);
// Whether the view is a toast on screen now (shown and not yet hidden).
bool isShownToast(const UIView& view);
// Fades the toast out and removes it.
void hideToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast);
// For a recogniser a caller attached to a toast: stops its timer, runs its
// tap callback and hides it.
void handleToastTapped(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast);

void makeToastActivity(const std::shared_ptr<UIView>& host);
void makeToastActivity(const std::shared_ptr<UIView>& host, const ToastPosition& position);
void hideToastActivity(const std::shared_ptr<UIView>& host);
// The activity box shown on the host, or null.
std::shared_ptr<UIView> toastActivityView(const UIView& host);

CGPoint centerPointForPosition(const UIView& host, const ToastPosition& position, const UIView& toast);
// Width and height rounded up to whole points.
CGSize sizeForString(const std::string& text, const std::shared_ptr<UIFont>& font, CGSize constrainedToSize,
                     NSLineBreakMode lineBreakMode);
// Null when message, title and image are all none.
std::shared_ptr<UIView> viewForMessage(const UIView& host, const std::optional<std::string>& message,
                                       const std::optional<std::string>& title, const std::shared_ptr<UIImage>& image);
std::shared_ptr<UIView> titledViewForMessage(const std::string& message, const std::string& title);
