#include "Platform/Foundation/PlatformPlugin.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "Platform/Foundation/PlatformScheduling.h"

std::string PlatformPlugin::folder() {
    const char* fromEnvironment = std::getenv("ZUN_PLUGIN_DIR");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ZUN_PLUGIN_DIR;
}

const void* PlatformPlugin::entryTable(const std::string& name, int version) {
    // Loaded objects stay for the process: tables and the objects they made
    // may be used until exit.
    static auto* mutex = new std::mutex;
    static auto* loaded = new std::map<std::string, void*>;
    std::lock_guard lock(*mutex);
    void*& handle = (*loaded)[name];
    const std::string path = folder() + "/" + name + ".so";
    if (!handle) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            PlatformScheduling::fatal("the plugin " + path + " does not load: " + (why ? why : "unknown reason"));
        }
    }
    using Entry = const void* (*)(int);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "zun_plugin_entry"));
    if (!entry) PlatformScheduling::fatal("the plugin " + path + " has no zun_plugin_entry");
    const void* table = entry(version);
    if (!table)
        PlatformScheduling::fatal("the plugin " + path + " has no interface of version " + std::to_string(version));
    return table;
}
