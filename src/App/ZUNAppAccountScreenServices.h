#pragma once

#include "General/Account/ZUNAccountScreenServices.h"

// The account screens' services as the launch installs them: sharing goes
// through the share facade (ZUNShare); the avatar is a single pick through
// the photo picker with the avatar cutter (front camera first). Main thread
// only.
class ZUNAppAccountScreenServices : public ZUNAccountScreenServices {
public:
    // Registers the share channels (once per process).
    bool initShare() override;
    // The share sheet for the text; completion runs with each report of the
    // share (the hand-over to an outside app, then its outcome). An empty
    // text shares nothing and answers false.
    bool shareText(const std::string& text, const std::shared_ptr<UIViewController>& from,
                   ShareCompletion completion) override;
    // Presents the picker from the controller; completion gets the cut
    // square, or none when the user cancelled. False without a controller.
    bool pickAvatarPhoto(const std::shared_ptr<UIViewController>& from, PhotoCompletion completion) override;
};
