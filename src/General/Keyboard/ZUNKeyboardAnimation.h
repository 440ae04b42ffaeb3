#pragma once

#include <functional>

#include "Platform/Foundation/Json.h"

// Runs action inside the keyboard's own animation, as described by a keyboard
// notification's user info: at once without animation when the duration is 0
// or absent, else inside a view animation block named "attach_to_keyboard"
// with the keyboard's duration and curve, starting from the current state.
// Before system version 8.0 the unit runs one main-queue turn later. Main
// thread.
void ZUNAnimateAlongsideKeyboard(const Json& userInfo, std::function<void()> action);
