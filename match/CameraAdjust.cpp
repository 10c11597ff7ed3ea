/*
 * Works out a whole-number view scale from how much taller the screen is than the design shape,
 * and applies it on enabling to the camera of the same node. Fit multiplies by Ratio, which in
 * turn divides EffectiveHeight by the design height.
 */
#include "match/CameraAdjust.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"

#include <cmath>

// An empty screen gives ManualHeight, which avoids dividing by a zero width and makes the ratio 1.
int CameraAdjust::EffectiveHeight(glm::vec2 screen) const {
    if (!DesignValid() || screen.x <= 0.0f || screen.y <= 0.0f)
        return ManualHeight;
    const double w = screen.x;
    const double h = screen.y;
    // Compared as products so an exact 9:16 screen does not count as taller by rounding.
    if (h * ManualWidth > w * ManualHeight)
        return static_cast<int>(std::lround(ManualWidth / w * h));
    return ManualHeight;
}

int CameraAdjust::Ratio(glm::vec2 screen) const {
    if (!DesignValid())
        return 1;
    // Integer division drops the fraction: for a design of 1080x1920, a 1080x2400 screen gives
    // 2400 / 1920 = 1, and 1080x3840 gives 2.
    return EffectiveHeight(screen) / ManualHeight;
}

float CameraAdjust::Fit(float size, glm::vec2 screen) const {
    return size * static_cast<float>(Ratio(screen));
}

void CameraAdjust::OnEnable() {
    const glm::vec2 screen = engine::Canvas::screenSize();
    if (!DesignValid() && !warned_) {
        warned_ = true;
        engine::Log::Warning("CameraAdjust: design resolution {}x{} is not positive; the view is left alone",
                             ManualWidth, ManualHeight);
    }
    manualHeight = EffectiveHeight(screen);
    engine::Camera2D* camera = gameObject().GetComponent<engine::Camera2D>();
    if (!camera)
        return;
    // Taken only once: at ratio 2 a size of 10 becomes 20, and reading it back would give 40 next
    // time.
    if (!designSize_)
        designSize_ = camera->orthographicSize();
    camera->SetOrthographicSize(Fit(*designSize_, screen));
}
