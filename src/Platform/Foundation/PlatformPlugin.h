#pragma once
#include <string>

// Libraries that few screens need (PDF pages, face detection, media codecs)
// live in plugins that the process loads when they are first used, so a launch
// maps none of them and their dozens of dependencies.
//
// A plugin is the shared object "<folder>/<name>.so" (the folder: the
// environment's ZUN_PLUGIN_DIR, else the build's plugin folder); it exports
// `const void* zun_plugin_entry(int version)`, which answers its table of
// functions for that version of the interface, or null. Tables are plain
// functions and opaque handles (src/Platform/Plugins), so a plugin needs
// nothing of the process that loads it. Safe from any thread; each plugin is
// loaded once and stays loaded for the life of the process.
class PlatformPlugin {
public:
    // The plugin's table. A plugin that is missing, does not load or has no
    // table for the version ends the process with a message naming the file
    // and the loader's reason: the installation is incomplete, and nothing
    // sensible can stand in for the library.
    static const void* entryTable(const std::string& name, int version);

    // The table of the interface type Table (its kPluginName and kVersion).
    template <class Table>
    static const Table& interface() {
        static const Table* table = static_cast<const Table*>(entryTable(Table::kPluginName, Table::kVersion));
        return *table;
    }

    // The folder plugins are loaded from.
    static std::string folder();
};
