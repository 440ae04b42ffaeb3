#include "General/Media/ZUNPhotoBrowserServices.h"

ZUNPhotoBrowserServices& ZUNPhotoBrowserServices::shared() {
    static ZUNPhotoBrowserServices services;
    return services;
}
