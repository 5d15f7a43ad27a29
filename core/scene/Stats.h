// The statistics overlay a scene draws last. The core draws nothing itself (the LightWave and
// Cinema 4D builds keep it empty); a host that shows one installs its drawing with SetDrawHook.
#pragma once

class Scene;
class Viewport;

class Stats {
public:
    Stats() = default;
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;
    virtual ~Stats();

    // The installed drawing; nothing without one.
    virtual void Draw(Viewport& v, Scene& scene);

    // The host's overlay drawing; gives the previous one, null installs none.
    using DrawHook = void (*)(Viewport& v, Scene& scene);
    static DrawHook SetDrawHook(DrawHook hook);

private:
    static DrawHook s_draw;
};
