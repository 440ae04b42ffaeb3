#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UITextView.h"

class ZUNCharacterLimitTextViewContainer;

// The delegate the embedded text view of a character-limit control installs
// between itself and a screen's delegate: it holds the screen's delegate
// weakly and passes every message on unchanged; on begin and end of editing
// it also redraws the owning control and turns its bottom line dark (editing)
// or light (idle). Without an inner delegate every question gets the
// platform's default answer.
class ZUNUITextViewDelegate : public NSObject, public UITextViewDelegate {
public:
    static std::shared_ptr<ZUNUITextViewDelegate> initWithInternalDelegate(
        const std::shared_ptr<UITextViewDelegate>& internalDelegate,
        const std::shared_ptr<ZUNCharacterLimitTextViewContainer>& owner);
    ZUNUITextViewDelegate(const std::shared_ptr<UITextViewDelegate>& internalDelegate,
                          const std::shared_ptr<ZUNCharacterLimitTextViewContainer>& owner);

    std::shared_ptr<UITextViewDelegate> internalDelegate() const { return internalDelegate_.lock(); }

    bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldEndEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& text) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

private:
    std::weak_ptr<UITextViewDelegate> internalDelegate_;
    std::weak_ptr<ZUNCharacterLimitTextViewContainer> owner_;
};
