#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class UIButton;
class UIImageView;
class ZUNInputCommentViewController;

// Puts a control at the left end of the composer's text field for the
// comment targets that have one, and keeps it showing the composer's tag.
// leftViewManagerForType picks the manager of a target type. Main thread only.
class ZUNInputCommentViewControllerLeftViewManager : public NSObject {
public:
    // The side chooser for "article-pk"; null for every other type.
    static std::shared_ptr<ZUNInputCommentViewControllerLeftViewManager> leftViewManagerForType(
        const std::string& type);

    std::weak_ptr<ZUNInputCommentViewController> owner;

    // Builds the left view and gives it to the owner.
    virtual void createLeftView() {}
    // Shows the owner's tag.
    virtual void updateLeftView() {}
};

// The side chooser of two-sided (PK) articles: a button showing the side a
// new comment takes ("article-pk0" red, "article-pk1" blue) over a flip path
// tinted in the other side's colour. A tap flips to the other side and marks
// the tag as the user's choice.
class ZUNInputCommentViewControllerPKArticleLeftViewManager : public ZUNInputCommentViewControllerLeftViewManager {
public:
    static constexpr double kFlipDuration = 0.4;

    void createLeftView() override;
    // animateToTag with the owner's tag.
    void updateLeftView() override;
    // Nothing when the tag is already shown; else the owner's tag becomes it,
    // the button flips to its side and the path takes the other side's tint.
    void animateToTag(const std::optional<std::string>& tag);

    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::optional<std::string>& currentTag() const { return currentTag_; }

private:
    void buttonTouched();

    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIImageView> imageView_;
    std::optional<std::string> currentTag_;
};
