#pragma once
// A material: a shader by name and its named parameters (floats, ints, vectors, colours, textures).
// Renderers share one material per name unless they ask for their own instance.

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr bool operator==(const Vector4&) const = default;
};

class Material {
public:
    // A material of the named shader; an unknown name draws as "Sprites/Default" (one warning).
    explicit Material(std::string shaderName);

    const std::string& shaderName() const { return shaderName_; }
    // The shader, or null when its name is unknown.
    const Shader* shader() const;
    // Number of passes (at least 1: an unknown shader has the default one).
    int passCount() const;
    // The pass prepared for this material's current values; the default pass when out of range.
    FragmentFunction preparePass(int pass) const;
    // The row form of the pass preparePass(pass) would give, prepared the same way; empty when that
    // pass has no row form.
    RowFunction prepareRowPass(int pass) const;

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    // The value, or 0 when never set.
    float getFloat(std::string_view name) const;
    void setInt(const std::string& name, int value) { ints_[name] = value; }
    int getInt(std::string_view name) const;
    void setVector(const std::string& name, Vector4 value) { vectors_[name] = value; }
    Vector4 getVector(std::string_view name) const;
    void setColor(const std::string& name, Color value) { colors_[name] = value; }
    // The colour, or white when never set.
    Color getColor(std::string_view name) const;
    void setTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        textures_[name] = std::move(texture);
    }
    // The texture, or null when never set.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Whether any parameter of that name was set.
    bool hasProperty(std::string_view name) const;

private:
    // The shader whose pass `pass` is drawn (the default one in place of an unknown shader or pass);
    // `pass` becomes an index valid in it.
    const Shader* passShader(int& pass) const;

    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

} // namespace engine::render
