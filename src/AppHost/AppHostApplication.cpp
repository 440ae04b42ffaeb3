#include "AppHost/AppHostApplication.h"

AppHost::Application AppHostTheApplication() {
    // The app's AppDelegate is not part of this build yet: "launch" and "log"
    // answer that there is none.
    return {};
}
