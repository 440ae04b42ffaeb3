#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIViewController;
class ZUNAPCAsset;

// The one door to photo picking: each call presents a new picking run
// (ZUNPhotoPickerViewController) from the controller, animated; the entry
// keeps no reference to it. Blocks run on the main thread after the picker
// is gone, at most once; none means cancelled. Main thread.
class ZUNPhotoPicker : public NSObject {
public:
    using MultiCompletion = std::function<void(const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>&)>;
    using SingleCompletion = std::function<void(const std::shared_ptr<ZUNAPCAsset>&)>;

    static std::shared_ptr<ZUNPhotoPicker> picker();

    // A limit above 1 is multi pick, 1 single pick. A limit of 0 or below
    // opens nothing: the hint "你只能选择%ld张相片了" shows 0 and the completion
    // gets none on the next turn of the main queue.
    void pickPhotoFromViewController(const std::shared_ptr<UIViewController>& from, long maximumLogicalPickCount,
                                     MultiCompletion completion);
    // One photo; a post-processor (a ZUNAPCImageProcessorViewControllerProtocol
    // screen, wrapped in a navigation controller when asked and not one
    // already) gets the full image, and its result is the picked photo.
    void singlePickPhotoFromViewController(const std::shared_ptr<UIViewController>& from, SingleCompletion completion,
                                           std::shared_ptr<UIViewController> postProcessor,
                                           bool withNavigationControllerWrapper, bool usingFrontCameraByDefault);
};
