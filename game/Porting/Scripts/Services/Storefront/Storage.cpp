/*
 * Checks that a file exists, logs and stops if it does not, and otherwise reads its bytes and
 * discards them.
 */
#include "game/Porting/Scripts/Services/Storefront/Storage.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

ENGINE_REGISTER(Storage)

void Storage::CopyFileToLocalStorage(const std::string& absoluteInputPath) {
    if (!engine::io::exists(absoluteInputPath)) {
        engine::Log::info("File " + absoluteInputPath + " does not exist");
        return;
    }
    (void)engine::io::readBytes(absoluteInputPath);
}
