// zun-app: runs the app headless and takes commands from a script or stdin.
#include <iostream>

#include "AppHost/AppHost.h"

int main(int argc, char** argv) {
    std::string message;
    auto options = AppHost::parseArguments(argc, argv, message);
    if (!options) {
        const bool help = message.rfind("usage:", 0) == 0;
        (help ? std::cout : std::cerr) << message;
        return help ? 0 : 2;
    }
    AppHost host(*options);
    return host.run();
}
