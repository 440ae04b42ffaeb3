#pragma once

#include "General/Account/ZUNAccountScreenServices.h"

// The account screens' services as the launch installs them: sharing goes
// through the share facade (ZUNShare); photo picking is not built yet and
// stays the base's visible "not available". Main thread only.
class ZUNAppAccountScreenServices : public ZUNAccountScreenServices {
public:
    // Registers the share channels (once per process).
    bool initShare() override;
    // The share sheet for the text; completion runs with each report of the
    // share (the hand-over to an outside app, then its outcome). An empty
    // text shares nothing and answers false.
    bool shareText(const std::string& text, const std::shared_ptr<UIViewController>& from,
                   ShareCompletion completion) override;
};
