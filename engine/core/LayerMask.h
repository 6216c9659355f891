#pragma once
// A set of the 32 object layers as bits, and the layer names of the project settings.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int layerCount = 32;

    std::uint32_t value = 0;

    // True when the layer's bit is set; false for a layer outside 0..31.
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < layerCount && (value >> layer & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;

    // The name of the layer; empty for an unnamed layer or one outside 0..31.
    static std::string layerToName(int layer);
    // The layer with exactly this name; -1 when none has it (an empty name never matches).
    static int nameToLayer(std::string_view name);
    // The mask of the named layers; unknown names are left out.
    static LayerMask getMask(std::initializer_list<std::string_view> names);

    // Replaces the layer names; the engine calls it when it reads the project settings.
    static void setLayerNames(std::array<std::string, layerCount> names);
    // The current layer names, by layer.
    static const std::array<std::string, layerCount>& layerNames();
    // The names a project starts with: Default, TransparentFX, Ignore Raycast, (3 unnamed), Water, UI.
    static std::array<std::string, layerCount> defaultLayerNames();
};

} // namespace engine
