#pragma once

#include "Platform/UIKit/UIImageView.h"

// An image view whose remote loads always ask the file service for the full,
// unresized picture (zoomable views that show a photo at any scale).
class ZUNAvoidFilePickerResizeImageView : public UIImageView {
public:
    using UIImageView::UIImageView;
};
