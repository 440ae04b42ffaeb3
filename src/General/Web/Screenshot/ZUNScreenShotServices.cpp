#include "General/Web/Screenshot/ZUNScreenShotServices.h"

ZUNScreenShotServices& ZUNScreenShotServices::shared() {
    static ZUNScreenShotServices services;
    return services;
}
