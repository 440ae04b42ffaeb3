/*
 * Goes from the shared application to its delegate and on to the window, giving null at the first
 * missing link.
 */
#include "Sections/Recruitment/View/RecruitmentApplicationWindow.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

std::shared_ptr<UIWindow> recruitmentApplicationWindow() {
    const auto application = UIApplication::sharedApplication();
    const auto delegate = application ? application->delegate() : nullptr;
    return delegate ? delegate->window() : nullptr;
}
