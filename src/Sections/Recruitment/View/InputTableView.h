#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/HRAutoCompleteSuffixView.h"

class CompoundMaskView;
class NSNotification;
class UIResponder;
class UITapGestureRecognizer;
class UIToolbar;

// The table of every recruitment form. It follows the keyboard for the input
// that last began editing (fstResponder, told by the inputs' delegates, held
// weakly, never cleared by the table), while that input is first responder:
// - will show: records the keyboard frame and the content offset, then raises
//   the content until the input's bottom is 30 points above the keyboard's top,
//   with 150 more points (135 on a window of 480 points or less) for an e-mail
//   field's suggestion list and 44 for the Done bar of a number or phone pad;
// - did show: the Done bar above a number or phone pad (on the application
//   delegate's window); for a text view a tap recogniser on the table, so a
//   tap ends input instead of selecting a row;
// - did change frame: raises again (no extra room) and hangs a new suggestion
//   list under an e-mail field (3 points below it);
// - will hide (with a recorded frame): back to the recorded offset, the Done
//   bar and the suggestion list taken away;
// - did hide: the tap recogniser taken away (text views);
// - the application resigning active: the input resigns.
// finishInput makes the input resign, drops a held mask and turns scrolling
// and selection on. Main thread only.
class InputTableView : public UITableView, public HRAutoCompleteSuffixViewDelegate {
public:
    explicit InputTableView(CGRect frame, UITableViewStyle style = UITableViewStylePlain);
    ~InputTableView() override;

    std::shared_ptr<UIResponder> fstResponder() const { return fstResponder_.lock(); }
    void setFstResponder(const std::shared_ptr<UIResponder>& responder) { fstResponder_ = responder; }
    CGRect keyboardFrame = CGRectZero;

    void finishInput();
    void onTouchDone();
    // A mask the table drops when input finishes.
    std::shared_ptr<CompoundMaskView> mask;

    const std::shared_ptr<UIToolbar>& doneBar() const { return doneBar_; }
    const std::shared_ptr<HRAutoCompleteSuffixView>& suggestionList() const { return suggestionList_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }

    void autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView& list,
                                                       const std::string& suffix) override;

    void willMoveToSuperview(UIView* newSuperview) override;

private:
    void keyboardWillShow(const NSNotification& notification);
    void keyboardDidShow(const NSNotification& notification);
    void keyboardDidChangeFrame(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void keyboardDidHide(const NSNotification& notification);
    void applicationWillResignActive(const NSNotification& notification);
    // The focused input: the remembered one while it is first responder.
    std::shared_ptr<UIResponder> focusedInput() const;
    // Keyboard top − (input bottom + 30), in the table's coordinates.
    double gapAbove(const std::shared_ptr<UIResponder>& input) const;
    void raiseContent(double by);

    std::weak_ptr<UIResponder> fstResponder_;
    CGPoint savedOffset_ = CGPointZero;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<UIToolbar> doneBar_;
    std::shared_ptr<HRAutoCompleteSuffixView> suggestionList_;
};
