#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIBezierPath;
class ZUNCommentModel;
class ZUNCommentModelUploader;

// What the decorator reads of the cell it lies behind: the row's place in
// the whole list, its data and the area of its quoted parent. The comment
// cell is the one owner; the decorator holds it weakly.
class ZUNCommentDecoratorOwner {
public:
    virtual ~ZUNCommentDecoratorOwner() = default;
    virtual bool isFirst() const = 0;
    virtual bool isLast() const = 0;
    virtual std::shared_ptr<ZUNCommentModel> commentModel() const = 0;
    virtual std::shared_ptr<ZUNCommentModelUploader> commentModelUploader() const = 0;
    // The view whose bounds the parent bubble covers.
    virtual std::shared_ptr<UIView> parentCommentContainerView() const = 0;
};

// Lies behind every other part of a comment cell (covering its content view)
// and draws what is no view of its own: the timeline through the avatars of
// consecutive rows (none above the list's first avatar, none below its last)
// and the bubble with a pointer at its top behind a quoted parent that has
// content, with parentAreaCoverColor drawn over its fill while it is
// pressed. Main thread only.
class ZUNCommentDecoratorView : public UIView {
public:
    ZUNCommentDecoratorView();
    explicit ZUNCommentDecoratorView(CGRect frame);

    std::shared_ptr<ZUNCommentDecoratorOwner> ownerCell() const { return ownerCell_.lock(); }
    void setOwnerCell(const std::shared_ptr<ZUNCommentDecoratorOwner>& owner) { ownerCell_ = owner; }
    const std::shared_ptr<UIColor>& parentAreaCoverColor() const { return parentAreaCoverColor_; }
    void setParentAreaCoverColor(std::shared_ptr<UIColor> color) { parentAreaCoverColor_ = std::move(color); }

    // The avatar square in the view's own coordinates.
    static CGRect avatarRect();
    // Whether the owner's row shows a bubble: its comment's parent has
    // content, or else its uploader's parent has.
    static bool ownerShowsParentBubble(const ZUNCommentDecoratorOwner& owner);
    // The bubble's outline for a parent area of the size, with (0, 0) its
    // top-left corner: the pointer rises above y 0, the corners are rounded.
    static std::shared_ptr<UIBezierPath> parentBubblePath(CGSize size);

    void drawRect(CGRect rect) override;

private:
    std::weak_ptr<ZUNCommentDecoratorOwner> ownerCell_;
    std::shared_ptr<UIColor> parentAreaCoverColor_;
};
