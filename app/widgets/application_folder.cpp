/*
 * Finds the library's folder from the address of its own function.
 */
#include "application_folder.h"

#include "platform/platform.h"

QString applicationDataFolder() {
    return folderOfLibraryHolding(reinterpret_cast<const void*>(&applicationDataFolder));
}
