#pragma once
// Game time. Scaled clocks stop while the time scale is 0; unscaled ones keep running.

namespace engine {

// The engine's clock state; the engine advances it once per frame and once per fixed step.
struct Clock {
    double time = 0;             // scaled seconds since start
    double unscaledTime = 0;     // unscaled seconds since start
    double realtime = 0;         // seconds since start as measured (headless: the stepped time)
    double fixedTime = 0;        // scaled time of the latest fixed step
    double levelLoadTime = 0;    // scaled time when the latest single-mode scene load activated
    float deltaTime = 0;         // scaled step of this frame
    float unscaledDeltaTime = 0; // unscaled step of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1: not set
    int projectFrameRate = 90; // the project's frame rate, stepped headless while no target is set
    int vSyncCount = 1;
    bool inFixedStep = false;
};

class Time {
public:
    // The clock the accessors read: the running engine's, or a default one when none runs.
    static Clock& clock();
    // Makes the accessors read this clock (the engine binds its own; null unbinds).
    static void bind(Clock* clock);

    // Scaled time at the start of this frame (or of the running fixed step).
    static float time();
    static double timeAsDouble();
    // Scaled step of this frame; inside a fixed update the fixed step.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    // Sets the time scale; negative values are treated as 0.
    static void setTimeScale(float scale);
    static int frameCount();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static int vSyncCount();
    static void setVSyncCount(int count);
    // The frame step a headless run uses: 1 / target frame rate, or 1 / the project's frame rate when
    // no target is set.
    static double headlessFrameStep();
};

} // namespace engine
