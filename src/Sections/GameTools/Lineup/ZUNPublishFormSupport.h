#pragma once
// What the two publishing forms share: their navigation bar ("取消" on the
// left, "发送" on the right after a fixed space of −10 points), the tap that
// closes the keyboard, and the reading of the line-up validators. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class UIButton;
class UIView;
class UIViewController;
class ZUNInputValidatorLimitationModel;
class ZUNStyleSheet;

// The "发送" button: titled in the sheet's lighter, light and less light text
// colours (normal, highlighted, disabled), system font 14, sized to its title,
// disabled; a tap runs touch.
std::shared_ptr<UIButton> zunMakePublishSendButton(const ZUNStyleSheet& css, std::function<void()> touch);
// The send button as the right bar item (after a −10 point fixed space) and a
// plain "取消" item on the left that runs cancel.
void zunInstallPublishBarButtons(UIViewController& form, const std::shared_ptr<UIButton>& sendButton,
                                 std::function<void()> cancel);
// A tap anywhere in the view ends editing (closes the keyboard).
void zunAddEndEditingTap(const std::shared_ptr<UIView>& view);
// A field's character limit: the validator's maximum length, 0 (no limit)
// without a validator or for a maximum of 0 or less.
std::uint64_t zunLimitMaxLength(const std::shared_ptr<ZUNInputValidatorLimitationModel>& limit);
// Whether the text passes the validator (a missing validator passes all).
bool zunPassesLimit(const std::shared_ptr<ZUNInputValidatorLimitationModel>& limit, std::string_view text);
