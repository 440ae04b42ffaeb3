#pragma once
#include <memory>

class UIView;

// How the SDK's cards make room for the keyboard. Lifting: nothing while the
// card is already lifted (its centre more than 1 point above the view's
// centre); 70 points in portrait on a phone, in landscape 60 points when the
// main screen is less than 400 points high, else 40; the card and its close
// button move up over 0.2 s. Devices that are not phones lift nothing in
// portrait, and in landscape only when landscapeOnEveryDevice. Lowering: when
// the card sits 2 points or more above the view's centre, over 0.3 s the card
// comes back to the centre line and the close button down by the same
// amount. Main thread only.
void CorvaneCoinrailLiftCardForKeyboard(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& card,
                                        const std::shared_ptr<UIView>& closeButton, bool landscapeOnEveryDevice);
void CorvaneCoinrailLowerCardAfterKeyboard(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& card,
                                           const std::shared_ptr<UIView>& closeButton);
