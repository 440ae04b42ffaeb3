#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIImage;
class UIView;

// Pictures of a view's layer tree at the main screen's scale.

// The view's bounds size, opaque when the view is. Any thread: off the main
// thread the view is first laid out on the main queue (synchronously); the
// drawing itself only reads the layer tree.
std::shared_ptr<UIImage> snapshotImage(const std::shared_ptr<UIView>& view);
// The part r of the view (its own coordinates) in an opaque image of r's
// size: what the layers leave transparent comes out black. Main thread.
std::shared_ptr<UIImage> snapshotImageInRect(const std::shared_ptr<UIView>& view, CGRect rect);
