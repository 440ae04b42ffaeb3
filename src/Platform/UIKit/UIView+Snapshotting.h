#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIImage;
class UIView;

// A new view that shows what view looks like on the screen now (as
// drawViewHierarchyInRect draws it): its bounds' size (origin
// 0, 0), its layer's contents a picture of the view's layer tree at the
// screen's scale. Later changes of the view do not reach the snapshot.
// afterScreenUpdates first runs the view's pending layout (the device waits for
// the next commit); false takes the tree as it stands. A view with an empty
// size gives a view without contents. Main thread.
std::shared_ptr<UIView> snapshotViewAfterScreenUpdates(const std::shared_ptr<UIView>& view, bool afterScreenUpdates);

// Draws the view's layer tree into the current context (UIGraphics), its
// bounds scaled to fill rect, as the screen shows it: running animations at
// their state now, kept ones at their end (CALayer::renderPresentationInContext).
// afterScreenUpdates first runs pending layout.
// False, drawing nothing, without a current context or for a view of empty
// size. Main thread.
bool drawViewHierarchyInRect(const std::shared_ptr<UIView>& view, CGRect rect, bool afterScreenUpdates);

// What the screen shows of a window, as the device's screenshot does: the
// window's bounds at the screen's scale, opaque (black where nothing is
// drawn), pending layout run first, with the windows the screen stacks over
// it (PlatformWindowsOnScreen: the alerts', the keyboard's) drawn where they
// are now. Null for a window of empty size. Main thread.
std::shared_ptr<UIImage> PlatformScreenPictureOfWindow(const std::shared_ptr<UIView>& window);
