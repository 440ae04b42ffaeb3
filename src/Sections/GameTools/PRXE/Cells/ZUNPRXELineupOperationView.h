#pragma once
// The PRXE line-up bar: comment, like and bookmark (no share button), each a
// third of the bar. The bookmark button toggles the line-up's bookmark on
// the server (after a login when nobody is logged in); the record follows
// only a change the server accepted, through "ZUNBookmarkDidChangeNotification",
// which also keeps every bar of the line-up in step with a bookmark made on
// its detail page. The comment button (and a list's row selection) opens the
// line-up's detail page with the bar's record (made by the factory the detail
// page installs), else the screen "ZUNPRXELineupDetailViewController" by the
// record's id, or its visible "not available" placeholder where that screen
// is not registered (a test without the detail page). Main thread only.

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

class ZUNBookmarkButton;

class ZUNPRXELineupOperationView : public ZUNLineupOperationView {
public:
    static std::shared_ptr<ZUNPRXELineupOperationView> initWithFrame(CGRect frame);
    ZUNPRXELineupOperationView(PassKey<ZUNPRXELineupOperationView>, CGRect frame);
    ~ZUNPRXELineupOperationView() override;

    const std::shared_ptr<ZUNBookmarkButton>& bookmarkButton() const { return bookmarkButton_; }

    // The base's like and comment state, then the bookmark state.
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override;

    // Pushes the detail page of the bar's record on the owner's navigation
    // controller, scrolled to the comments when shouldScroll.
    void commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll) override;

    // Makes the detail page of a record for the bar's owner (shouldScroll:
    // open it scrolled to the comments).
    using DetailPageFactory = std::function<std::shared_ptr<UIViewController>(
        const std::shared_ptr<ZUNLineupModel>& record, bool shouldScroll,
        const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<ZUNPRXELineupOperationView>& bar)>;
    static void setDetailPageFactory(DetailPageFactory factory);

    void bookmarkButtonClickAction();
    // An accepted bookmark change of the bar's line-up (any bar or page).
    void bookmarkObserverAction(const NSNotification& notification);

protected:
    // Comment, like, bookmark.
    void setupView(const std::shared_ptr<ZUNLineupModel>& model) override;

private:
    void createBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);
    void setupBookmarkButtonWithModel(const std::shared_ptr<ZUNLineupModel>& model);

    std::shared_ptr<ZUNBookmarkButton> bookmarkButton_;
};
