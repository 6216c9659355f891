#pragma once
// The presenter of headless runs: shows nothing, so frames draw pixels only for a screenshot (or when
// the render system is told to always draw). The display it reports is a fixed, ordinary one.

#include "engine/render/Presenter.h"

namespace engine::render {

class OffscreenPresenter : public Presenter {
public:
    bool showsEveryFrame() const override { return false; }
    void connect(input::InputSystem&) override {}
    void setMode(int, int, bool) override {}
    bool shownSize(int&, int&) const override { return false; }
    // A fixed list from 800 x 600 to 1920 x 1080.
    std::vector<Resolution> modes() const override;
    // 1920 x 1080, which is also the current mode.
    Resolution nativeResolution() const override;
    Resolution currentResolution() const override { return nativeResolution(); }
    void close() override {}

protected:
    void show(const Texture&) override {}
};

} // namespace engine::render
