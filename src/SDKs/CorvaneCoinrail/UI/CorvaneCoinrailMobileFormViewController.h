#pragma once
#include <memory>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class UIButton;
class UIControl;
class UILabel;

// What the card-style mobile-account screens (registration, password,
// security e-mail) share: a white form panel centred on a dimmed view (taps
// on it end editing), the error label, a back button (top left of the panel)
// and a close button (top right; beside the panel in landscape), and the
// keyboard lift: the panel and the close button rise by liftForKeyboard()
// over 0.2 s when the keyboard will show (unless lifted already) and come
// back over 0.3 s when it hides.
//
// Subclasses build their form in setupViews(), called once from viewDidLoad
// after the panel exists. Main thread only.
class CorvaneCoinrailMobileFormViewController : public CorvaneCoinrailBaseViewController {
public:
    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    bool isLiftedForKeyboard() const { return lifted_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    virtual void setupViews() {}
    // Ends editing in the panel.
    virtual void backgroundTapped();
    // Pops the stack without animation.
    virtual void goBack();
    // The close button: closeDialog().
    virtual void close();
    // Ends the SDK dialog, whether this screen is the first of its stack or
    // pushed onto it: the stack is dismissed, the delegate hears
    // userDialogDidFinish, then "DialogDismiss" is posted so the scheduler
    // finishes a pending game login (and forgets the bind results).
    //
    // A flow the user centre opened over itself (status 3, before a
    // recharge) closes only its own stack, which the screen under it
    // presented: that screen stays and hears "DialogDismiss" (no
    // userDialogDidFinish: the SDK dialog goes on), then `after` runs.
    void closeDialog(std::function<void()> after = nullptr);

    // True while the status bar is landscape (left or right).
    static bool isLandscape();

protected:
    // The panel's size; the panel is centred on the view.
    virtual CGSize panelSize() const;
    // How far the panel rises for the keyboard (0: not at all).
    virtual CGFloat liftForKeyboard() const { return 0; }
    // The lift of the password and e-mail cards: 80 in portrait on a phone,
    // in landscape 62 on a phone and 90 on a pad, else none.
    static CGFloat cardLiftForKeyboard();
    // A green full-width button of the panel.
    std::shared_ptr<UIButton> addPanelButton(const std::string& title, CGRect frame, std::function<void()> action,
                                             const std::string& actionId);

private:
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> closeButton_;
    bool lifted_ = false;
    CGFloat appliedLift_ = 0;
};
