#include "General/Application/ZUNShellServices.h"

ZUNShellServices& ZUNShellServices::shared() {
    static ZUNShellServices services;
    return services;
}
