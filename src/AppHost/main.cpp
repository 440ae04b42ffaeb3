// zun-app: runs the app headless and takes commands from a script or stdin.
#include <iostream>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::cout << "zun-app: placeholder\n";
    return 0;
}
