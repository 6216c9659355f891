/*
 * Translates between layer names, layer numbers and mask bits through one process-wide table of
 * names. The table starts with the defaults on first use, so lookups work before setLayerNames has
 * run. Replacing it changes later lookups, while masks already built keep their bits.
 */
#include "engine/core/LayerMask.h"

#include <utility>

namespace engine {
namespace {

// The layer names of the running project (an engine registry); read and set on the main thread.
std::array<std::string, LayerMask::layerCount>& names() {
    static std::array<std::string, LayerMask::layerCount> current = LayerMask::defaultLayerNames();
    return current;
}

} // namespace

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= layerCount) return {};
    return names()[static_cast<std::size_t>(layer)];
}

int LayerMask::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& all = names();
    // Of duplicate names the lowest layer wins.
    for (int layer = 0; layer < layerCount; ++layer)
        if (all[static_cast<std::size_t>(layer)] == name) return layer;
    return -1;
}

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> wanted) {
    LayerMask mask;
    for (const std::string_view name : wanted) {
        const int layer = nameToLayer(name);
        // With the default names, Water and UI give bits 4 and 5, so value 48.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

void LayerMask::setLayerNames(std::array<std::string, layerCount> newNames) { names() = std::move(newNames); }

// The reference stays valid across setLayerNames and then shows the new names.
const std::array<std::string, LayerMask::layerCount>& LayerMask::layerNames() { return names(); }

std::array<std::string, LayerMask::layerCount> LayerMask::defaultLayerNames() {
    std::array<std::string, layerCount> defaults;
    defaults[0] = "Default";
    defaults[1] = "TransparentFX";
    defaults[2] = "Ignore Raycast";
    defaults[4] = "Water";
    defaults[5] = "UI";
    return defaults;
}

} // namespace engine
