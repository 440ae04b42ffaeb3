// zun-app: runs the app headless and takes commands from a script or stdin.
#include <exception>
#include <iostream>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"

int main(int argc, char** argv) {
    std::string message;
    auto options = AppHost::parseArguments(argc, argv, message);
    if (!options) {
        const bool help = message.rfind("usage:", 0) == 0;
        (help ? std::cout : std::cerr) << message;
        return help ? 0 : 2;
    }
    try {
        AppHost host(*options);
        host.setApplication(AppHostTheApplication());
        return host.run();
    } catch (const std::exception& e) {
        std::cerr << "zun-app: " << e.what() << "\n";
        return 2;
    }
}
