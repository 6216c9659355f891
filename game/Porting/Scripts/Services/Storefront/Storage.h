#pragma once
// An idle stand-in for a storefront's cloud files: nothing in the game calls it, and it keeps nothing.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

class Storage : public engine::Component {
    ENGINE_COMPONENT(Storage, engine::Component)

    void ListenersInit() {}
    void ListenersDispose() {}

    // Reads the file's name and bytes (logs when it does not exist) and keeps neither.
    void CopyFileToLocalStorage(const std::string& absoluteInputPath);
    void RemoveFileFromLocalStorage(const std::string&) {}
    void ShareFileFromLocalStorage(const std::string&) {}
    void ShareAllFilesFromLocalStorage() {}
    void DownloadSharedFile(const std::string&) {}
    // None.
    std::vector<std::string> ListAllFilesFromOnlineStorage() { return {}; }
};
