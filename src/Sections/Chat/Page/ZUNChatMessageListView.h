#pragma once
#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/Foundation/PassKey.h"

class ZUNChatCollectionViewFlowLayout;

// The chat page's list of messages and date rows: a clear collection view
// over the page's background on a ZUNChatCollectionViewFlowLayout with the
// chat style sheet's line spacing (above the first and below the last row
// too), bouncing vertically, cancelling touches in controls when the user
// drags, resizing with its superview, with every message cell type and the
// date cell registered; a tap on it runs tapped. The page is its data
// source and delegate.
//
// Main thread only.
class ZUNChatMessageListView : public ZUNUICollectionView {
public:
    ZUNChatMessageListView(PassKey<ZUNChatMessageListView>, CGRect frame,
                           std::shared_ptr<UICollectionViewLayout> layout);
    static std::shared_ptr<ZUNChatMessageListView> initWithFrame(CGRect frame);

    const std::shared_ptr<ZUNChatCollectionViewFlowLayout>& chatLayout() const { return chatLayout_; }
    // Runs when a tap on the list ends.
    std::function<void()> tapped;

private:
    std::shared_ptr<ZUNChatCollectionViewFlowLayout> chatLayout_;
};
