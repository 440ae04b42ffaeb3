#pragma once
// The VMRT build bar under every build row: comment, like and bookmark (no
// share button), each a third of the bar. The bookmark button toggles the
// build's bookmark on the server (after a login when nobody is logged in);
// the record follows only a change the server accepted, through
// "ZUNBookmarkDidChangeNotification", which also keeps every bar of the build
// in step with a bookmark made on the build page. The comment button (and a
// list's row selection) pushes the build page with the bar's record.
// Main thread only.

#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

class ZUNBookmarkButton;

class ZUNVMRTOperationView : public ZUNLineupOperationView {
public:
    static std::shared_ptr<ZUNVMRTOperationView> initWithFrame(CGRect frame);
    ZUNVMRTOperationView(PassKey<ZUNVMRTOperationView>, CGRect frame);
    ~ZUNVMRTOperationView() override;

    const std::shared_ptr<ZUNBookmarkButton>& bookmarkButton() const { return bookmarkButton_; }

    // The base's like and comment state, then the bookmark state.
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override;

    // Pushes ZUNVMRTDetailViewController with the bar's record on the owner's
    // navigation controller (scrolled to the comments when shouldScroll); the
    // page reloads the owner after a like and its comment count updates this
    // bar's comment button.
    void commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll) override;

    void bookmarkButtonClickAction();
    // An accepted bookmark change of the bar's build (any bar or page).
    void bookmarkObserverAction(const NSNotification& notification);

protected:
    // Comment, like, bookmark.
    void setupView(const std::shared_ptr<ZUNLineupModel>& model) override;

private:
    void createBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);
    void setupBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);

    std::shared_ptr<ZUNBookmarkButton> bookmarkButton_;
};
