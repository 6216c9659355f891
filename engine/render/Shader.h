#pragma once
// Shaders and compute kernels are C++ functions registered by name; the game registers its own.
// A shader pass is prepared once per draw from the material (reading its parameters) and returns the
// per-pixel function, so a pass looks its parameters up once, not once per pixel. Sprites blend the
// pass's colour over the target by its alpha; full-screen passes write it as it is.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class Material;

// What a pass sees of one pixel.
struct Fragment {
    Vector2 uv;                        // 0..1 over the sprite, or over the destination of a pass
    Vector2 screen;                    // pixel centre in the target, in pixels
    Color tint = Color::white();       // the renderer's colour; white for passes
    const Texture* main = nullptr;     // the sprite's image or the pass's source; null for solid sprites
    Color solid = Color::white();      // the colour of a solid sprite

    // The main texture at uv, or the solid colour.
    Color sampleMain() const { return main ? main->sample(uv) : solid; }
};

using FragmentFunction = std::function<Color(const Fragment&)>;
using PassFunction = std::function<FragmentFunction(const Material&)>;

struct Shader {
    std::string name;
    std::vector<PassFunction> passes;
};

class Shaders {
public:
    // Registers or replaces a shader. Built in: "Sprites/Default" (main texture times tint) and
    // "Hidden/BlitCopy" (main texture).
    static void add(Shader shader);
    // The shader of that name, or null.
    static const Shader* find(std::string_view name);
};

// The place of one invocation of a compute kernel.
struct ThreadId {
    int x = 0, y = 0, z = 0;
};

class ComputeShader;
using KernelFunction = std::function<void(ComputeShader&, ThreadId)>;

struct ComputeKernel {
    std::string name;
    int threadsX = 1, threadsY = 1, threadsZ = 1; // threads per group
    KernelFunction run;
};

// A set of kernels with their parameters, made from kernels registered under one shader name.
class ComputeShader {
public:
    // Registers or replaces a kernel of the compute shader `shaderName`.
    static void addKernel(const std::string& shaderName, ComputeKernel kernel);
    // A compute shader with the kernels registered under that name (none when unknown).
    explicit ComputeShader(std::string name);

    const std::string& name() const { return name_; }
    // Index of the kernel, or -1 (with a warning) when unknown.
    int findKernel(std::string_view kernelName) const;
    void setInt(const std::string& name, int value) { ints_[name] = value; }
    int getInt(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    void setTexture(int kernel, const std::string& name, std::shared_ptr<RenderTexture> texture);
    // The texture bound to a kernel under that name, or null.
    RenderTexture* getTexture(int kernel, const std::string& name) const;
    // Runs every thread of groupsX × groupsY × groupsZ groups; an invalid kernel does nothing.
    void dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

private:
    std::string name_;
    std::vector<ComputeKernel> kernels_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::pair<int, std::string>, std::shared_ptr<RenderTexture>> textures_;
};

} // namespace engine::render
