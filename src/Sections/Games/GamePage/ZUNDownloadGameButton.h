#pragma once
#include "General/Controls/ZUNUIButton.h"

// A bordered download button, from the base style sheet's default sheet:
// the bordered title colour in the normal and highlighted states, the
// bordered corner radius, border colour and width, and while pressed a plain
// background of the bordered highlighted colour at the button's size when it
// was set up. Made with ZUNUIButton::button<ZUNDownloadGameButton>(frame).
// Main thread only.
class ZUNDownloadGameButton : public ZUNUIButton {
public:
    using ZUNUIButton::ZUNUIButton;
    void setup() override;
};
