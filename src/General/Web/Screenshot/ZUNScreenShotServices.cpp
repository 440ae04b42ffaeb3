#include "General/Web/Screenshot/ZUNScreenShotServices.h"

// Not checked: the background queue that runs createDataSource reads it too.
ZUNScreenShotServices& ZUNScreenShotServices::shared() {
    static ZUNScreenShotServices services;
    return services;
}
