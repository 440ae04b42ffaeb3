#pragma once
#include <memory>

class UIColor;
class UIView;

// A one-pixel line (the style sheet's lengthOf1px) along one edge of the
// receiver, laid out by constraints: position 0 top, 1 bottom, 2 leading,
// 3 trailing; any other position adds the line without constraints. Returns
// the line. Main thread only.
std::shared_ptr<UIView> zun_createSeperatorLineAtPosition(const std::shared_ptr<UIView>& receiver, long position,
                                                          const std::shared_ptr<UIColor>& color);
// In the style sheet's colorOfSeperatorOnLightBackground.
std::shared_ptr<UIView> zun_createSeperatorLineAtPosition(const std::shared_ptr<UIView>& receiver, long position);
