// zun-app: runs the app headless and takes commands from a script or stdin.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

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
    int status = 2;
    // Never destroyed, like the static objects below: stopping its demo
    // servers would wait for the answers they are still giving (the update
    // package the launch asked for, say), and the process ends anyway. Held
    // in a static so that the sanitizer build's leak check sees it reachable.
    static AppHost* host = nullptr;
    try {
        host = new AppHost(*options);
        host->setApplication(AppHostTheApplication());
        status = host->run();
    } catch (const std::exception& e) {
        std::cerr << "zun-app: " << e.what() << "\n";
    }
    // As on the device, the app's process is stopped, not unwound: its queues
    // may still be at work (an analytics upload, a cache write), and static
    // objects destroyed under them would be used after they are gone. Only the
    // output streams are flushed: flushing every stream would wait for the
    // lock of standard input, which a reader still blocked on it may hold.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
