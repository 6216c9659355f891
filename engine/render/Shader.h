#pragma once
// Shaders and compute kernels are C++ functions registered by name with the running engine (each
// engine starts with the built-in ones); the game registers its own.
// A shader pass is prepared once per draw from the material (reading its parameters) and returns the
// per-pixel function, so a pass looks its parameters up once, not once per pixel. Sprites blend the
// pass's colour over the target by its alpha; full-screen passes write it as it is.
// A pass may also come in a row form, which full-screen draws prefer: it is handed a whole row of the
// destination at a time and reads its source textures a row at a time, so that it can stay in 8-bit
// integers and touch memory in order. Its rows must hold what the per-pixel form would give.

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
    Vector2 uv;                    // 0..1 over the sprite, or over the destination of a pass
    Vector2 screen;                // pixel centre in the target, in pixels
    Color tint = Color::white();   // the renderer's colour; white for passes
    const Texture* main = nullptr; // the sprite's image or the pass's source; null for solid sprites
    Color solid = Color::white();  // the colour of a solid sprite

    // The main texture at uv, or the solid colour.
    Color sampleMain() const { return main ? main->sample(uv) : solid; }
};

using FragmentFunction = std::function<Color(const Fragment&)>;
using PassFunction = std::function<FragmentFunction(const Material&)>;

// Resampled source rows of one full-screen draw; owned by the draw, reused from row to row.
struct RowScratch {
    std::vector<std::vector<Rgba8>> rows;
    std::size_t used = 0;
};

// What a row pass sees of one row of its destination.
struct RowFragment {
    int y = 0;                     // the row, from the bottom
    int width = 0;                 // pixels in the row
    int height = 0;                // rows in the destination
    float v = 0;                   // uv.y of the row's pixel centres
    const Texture* main = nullptr; // the pass's source; may be null
    Rgba8* out = nullptr;          // the row to write, `width` pixels
    RowScratch* scratch = nullptr; // set by the draw

    // The `width` texels of `t` that the per-pixel form would sample along this row (nearest, uv over
    // the destination); null when `t` is null or empty. A texture of the destination's size is read in
    // place; others are resampled into scratch memory that lasts until the next row.
    const Rgba8* read(const Texture* t) const;
    // The `width` bilinear samples of `t` along this row, each at `xf` of the pixel's uv: the row form of
    // `t->sampleBilinear(xf.apply(f.uv))`, to the bit. Null when `t` is null or empty; the memory lasts
    // until the next row.
    const Rgba8* readBilinear(const Texture* t, const UvTransform& xf = {}) const;

private:
    // A scratch row of `width` pixels, lasting until the next row; null without scratch memory.
    Rgba8* scratchRow() const;
};

using RowFunction = std::function<void(const RowFragment&)>;
using RowPassFunction = std::function<RowFunction(const Material&)>;

// Writes the source row as it is, or white without a source: the row form of sampleMain().
void copyRow(const RowFragment& row);

struct Shader {
    std::string name;
    std::vector<PassFunction> passes;
    // Row forms of the passes by index; a missing or empty one leaves that pass per-pixel.
    std::vector<RowPassFunction> rowPasses{};
};

class Shaders {
public:
    // Registers or replaces a shader of the running engine. Built in: "Sprites/Default" (main texture times
    // tint) and "Hidden/BlitCopy" (main texture).
    static void add(Shader shader);
    // The shader of that name, or null; valid while the engine runs and the shader is not replaced.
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
    // Registers or replaces a kernel of the compute shader `shaderName` with the running engine.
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
