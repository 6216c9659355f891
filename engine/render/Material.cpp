/*
 * Keeps parameters in one map per type and turns a shader pass into a callable. Both prepare
 * methods first let passShader settle which shader and index apply, then hand this material to the
 * shader's own factory, which reads the values through the getters. The shader is looked up by
 * name at each use, never stored.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine::render {

namespace {
// Returns a copy, so the result does not depend on the map afterwards. The maps compare with
// std::less<>, which lets a string_view be searched without building a string.
template <class Map, class T>
T lookup(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    if (!Shaders::find(shaderName_))
        Log::warning("[Material] no shader '" + shaderName_ + "'; drawing with Sprites/Default");
}

const Shader* Material::shader() const { return Shaders::find(shaderName_); }

int Material::passCount() const {
    const Shader* s = shader();
    return s && !s->passes.empty() ? static_cast<int>(s->passes.size()) : 1;
}

// Pass 5 of a two-pass shader is out of range, so the default shader takes over and 5 becomes 0
// unless that shader has such a pass too. The range is tested again because the shader may have
// changed in between. The callers use the result unchecked, so "Sprites/Default" must be
// registered with at least one pass.
const Shader* Material::passShader(int& pass) const {
    const Shader* s = shader();
    if (!s || pass < 0 || pass >= static_cast<int>(s->passes.size()) ||
        !s->passes[static_cast<std::size_t>(pass)])
        s = Shaders::find("Sprites/Default");
    if (pass < 0 || pass >= static_cast<int>(s->passes.size())) pass = 0;
    return s;
}

RowFunction Material::prepareRowPass(int pass) const {
    const Shader* s = passShader(pass);
    const auto i = static_cast<std::size_t>(pass);
    // rowPasses may be shorter than passes or hold empty entries; both mean no row form.
    if (i >= s->rowPasses.size() || !s->rowPasses[i]) return {};
    return s->rowPasses[i](*this);
}

FragmentFunction Material::preparePass(int pass) const {
    const Shader* s = passShader(pass);
    // A factory may return an empty function, in which case the pass just samples the main
    // texture.
    FragmentFunction f = s->passes[static_cast<std::size_t>(pass)](*this);
    if (f) return f;
    return [](const Fragment& fr) { return fr.sampleMain(); };
}

float Material::getFloat(std::string_view name) const { return lookup(floats_, name, 0.0f); }
int Material::getInt(std::string_view name) const { return lookup(ints_, name, 0); }
Vector4 Material::getVector(std::string_view name) const { return lookup(vectors_, name, Vector4{}); }
Color Material::getColor(std::string_view name) const { return lookup(colors_, name, Color::white()); }
std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    return lookup(textures_, name, std::shared_ptr<Texture>{});
}

bool Material::hasProperty(std::string_view name) const {
    return floats_.contains(name) || ints_.contains(name) || vectors_.contains(name) ||
           colors_.contains(name) || textures_.contains(name);
}

} // namespace engine::render
