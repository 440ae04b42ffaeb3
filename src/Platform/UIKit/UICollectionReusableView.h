#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UICollectionViewLayoutAttributes;

// A view a collection view shows for one element (cell, supplementary or
// decoration view) and reuses by identifier.
//
// When the collection view places the view it sets the view's center, bounds
// size, 3D transform, alpha, hidden flag and layer z position from the layout
// attributes, then calls applyLayoutAttributes (which may adjust them).
class UICollectionReusableView : public UIView {
public:
    UICollectionReusableView();
    explicit UICollectionReusableView(CGRect frame);
    ~UICollectionReusableView() override;

    // The identifier it was dequeued with (the kind for decoration views).
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

    // Called before a pooled view is handed out again.
    virtual void prepareForReuse() {}
    // After the collection view applied the attributes' geometry and looks.
    virtual void applyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes);

    // The collection view's side.
    void platformSetReuseIdentifier(std::optional<std::string> identifier) { reuseIdentifier_ = std::move(identifier); }
    void platformApplyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes);
    // The zIndex of the attributes applied last (what orders the view among
    // the collection view's subviews).
    NSInteger platformZIndex() const { return zIndex_; }

private:
    std::optional<std::string> reuseIdentifier_;
    NSInteger zIndex_ = 0;
};
