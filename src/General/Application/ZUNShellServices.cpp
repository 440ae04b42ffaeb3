#include "General/Application/ZUNShellServices.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNShellServices& ZUNShellServices::shared() {
    ZUN_ASSERT_MAIN_THREAD();
    static ZUNShellServices services;
    return services;
}
