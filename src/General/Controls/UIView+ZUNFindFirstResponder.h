#pragma once
#include <memory>

class UIView;

// The first responder in the tree under view: view itself when it is first
// responder, else the first hit of the same search over its subviews in
// subview order, depth first; null when there is none. Main thread only.
std::shared_ptr<UIView> zun_findFirstResponder(const std::shared_ptr<UIView>& view);
