#pragma once

// A screen that shows itself differently while it is the content of a
// firm-press preview (its page, not yet pushed). The controller that offers
// the preview makes the screen, marks it as previewing, and unmarks it when
// the preview commits; it needs to know no more of the screen than this.
// Main thread only.
class ZUNPreviewableScreen {
public:
    virtual ~ZUNPreviewableScreen() = default;
    virtual void setPreviewing(bool previewing) = 0;
};
