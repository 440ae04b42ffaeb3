#pragma once
#include <memory>

#include "Platform/UIKit/UIButton.h"

// A base button with a set-up hook and a timed highlight. C++ constructors
// cannot reach an override, so buttons are made through button<T>(), which
// runs setup() once the object is whole. The class connects no event: a
// subclass or host makes touchUpInside() the action of touch up inside.
// Main thread only.
class ZUNUIButton : public UIButton {
public:
    ZUNUIButton() = default;
    explicit ZUNUIButton(CGRect frame) : UIButton(frame) {}

    template <class T = ZUNUIButton>
    static std::shared_ptr<T> button(CGRect frame = CGRectZero) {
        auto made = std::make_shared<T>(frame);
        made->setup();
        return made;
    }

    // Base: nothing.
    virtual void setup() {}
    // Highlights on the next run-loop turn and un-highlights after 0.5 s; the
    // timer holds the button until it fires.
    void touchUpInside();
    void highlightButton();
    void unHighlightButton();
};
