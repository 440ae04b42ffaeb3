#pragma once
#include <functional>

class UIResponder;

// Matches one container of an appearance rule: a view or controller up the
// responder chain. PlatformAppearanceContainerOf<T>() matches instances of T.
using PlatformAppearanceContainer = std::function<bool(const UIResponder&)>;
template <typename T>
PlatformAppearanceContainer PlatformAppearanceContainerOf() {
    return [](const UIResponder& responder) { return dynamic_cast<const T*>(&responder) != nullptr; };
}
