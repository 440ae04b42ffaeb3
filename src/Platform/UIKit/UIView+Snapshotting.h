#pragma once
#include <memory>

class UIView;

// A new view that shows what view looks like now: its bounds' size (origin
// 0, 0), its layer's contents a picture of the view's layer tree at the
// screen's scale. Later changes of the view do not reach the snapshot.
// afterScreenUpdates first runs the view's pending layout (the device waits for
// the next commit); false takes the tree as it stands. A view with an empty
// size gives a view without contents. Main thread.
std::shared_ptr<UIView> snapshotViewAfterScreenUpdates(const std::shared_ptr<UIView>& view, bool afterScreenUpdates);
