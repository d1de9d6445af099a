#pragma once

#include "engine/voyalo_engine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using NativePath = std::basic_string<VoyaloPathChar>;

// What the engine is to run: where its files are, which entry point, with which arguments.
struct EngineProject {
    NativePath assetFolder;
    // Kept for the engine's interface; Qt carries its Unicode data inside QtCore, so no such
    // file is shipped and the engine does not read it.
    NativePath unicodeDataFile;
    NativePath applicationLibrary;
    std::string entryPointName;              // empty: the library's default entry point
    std::vector<std::string> entryArguments; // UTF-8
    std::array<int32_t, 3> options{};

    // The layout beside the program: `data` holds the asset folder and the application library.
    static EngineProject forDataFolder(const NativePath& data);

    // The engine's view of this project. `argv` receives the argument pointers and must outlive
    // the returned value, as must the project.
    VoyaloEngineProperties properties(std::vector<const char*>& argv) const;
};
