/*
 * Builds the engine's file paths from one data folder, then presents the project as the plain C
 * struct that VoyaloEngineCreate reads. That struct owns nothing: its pointers lead into the
 * project's strings and the caller's argv, so changing either while it is in use can leave them
 * dangling.
 */
#include "engine_project.h"

namespace {
#ifdef _WIN32
constexpr VoyaloPathChar kSeparator = L'\\';
#define VOYALO_PATH(text) L##text
#else
constexpr VoyaloPathChar kSeparator = '/';
#define VOYALO_PATH(text) text
#endif
} // namespace

EngineProject EngineProject::forDataFolder(const NativePath& data) {
    EngineProject project;
    // The loose assets beside the library are its fonts; pictures are compiled into it.
    project.assetFolder = data + kSeparator + VOYALO_PATH("fonts");
    project.unicodeDataFile = data + kSeparator + VOYALO_PATH("icudtl.dat");
    project.applicationLibrary = data + kSeparator + VOYALO_PATH("app.so");
    return project;
}

VoyaloEngineProperties EngineProject::properties(std::vector<const char*>& argv) const {
    // A reused vector must not carry over the arguments of an earlier call.
    argv.clear();
    for (const std::string& argument : entryArguments)
        argv.push_back(argument.c_str());
    VoyaloEngineProperties result{};
    result.assetFolder = assetFolder.c_str();
    result.unicodeDataFile = unicodeDataFile.c_str();
    result.applicationLibrary = applicationLibrary.c_str();
    // An empty name is passed as a pointer to an empty string, which the engine treats like null.
    result.entryPointName = entryPointName.c_str();
    result.entryArgumentCount = int(argv.size());
    result.entryArguments = argv.empty() ? nullptr : argv.data();
    for (std::size_t i = 0; i < options.size(); ++i)
        result.options[i] = options[i];
    return result;
}
