#pragma once
#include <memory>

class UIWindow;

// The application delegate's window (where the sub-app's tips and the form
// table's Done bar go), or null without a delegate or window. Main thread.
std::shared_ptr<UIWindow> recruitmentApplicationWindow();
