#include "General/Media/ZUNPhotoBrowserServices.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNPhotoBrowserServices& ZUNPhotoBrowserServices::shared() {
    ZUN_ASSERT_MAIN_THREAD();
    static ZUNPhotoBrowserServices services;
    return services;
}
