/*
 * Reads the camera's current size and writes back the fitted one, so repeated calls can compound
 * the scaling.
 */
#include "match/CameraFitRule.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"

void CameraFitRule::ApplyToOwnCamera() {
    if (engine::Camera2D* camera = gameObject().GetComponent<engine::Camera2D>())
        camera->SetOrthographicSize(Fit(camera->orthographicSize(), engine::Canvas::screenSize()));
}
