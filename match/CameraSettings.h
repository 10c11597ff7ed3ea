#pragma once
// CameraSettings: the scene values of the arena camera rig and the minimap (scene data "Camera"):
// the follow rate, which screen-fit rules the camera carries, the shake, and the minimap's place,
// sizes and art. Vectors are lists of numbers in the file.

#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct CameraShakeSettings {
    glm::vec3 positionShake{0.25f, 0.25f, 0.0f};
    glm::vec3 angleShake{0.0f, 0.0f, 0.0f};
    float cycleTime = 0.2f;
    int cycleCount = 6;
    float fCycleCount = 0.0f;
    bool fixShake = false;
    bool unscaleTime = false;
    bool bothDir = true;
    bool autoDisable = true;
    RB_JSON_FIELDS(positionShake, angleShake, cycleTime, cycleCount, fCycleCount, fixShake, unscaleTime,
                   bothDir, autoDisable)
};

/// Which screen-fit rules the main camera carries, applied in this order: CameraSize2D, CameraSize,
/// CameraAdjust.
struct CameraFitSettings {
    bool cameraSize2D = true;
    bool cameraSize = true;
    bool cameraAdjust = false;
    float devWidth = 1080.0f;
    float devHeight = 1920.0f;
    int ManualWidth = 1080;
    int ManualHeight = 1920;
    RB_JSON_FIELDS(cameraSize2D, cameraSize, cameraAdjust, devWidth, devHeight, ManualWidth, ManualHeight)
};

struct MiniMapSettings {
    /// Where the panel sits: an anchor point of the screen (0..1, y up) that is also its pivot, and an
    /// offset from it in canvas units.
    glm::vec2 anchor{0.0f, 1.0f};
    glm::vec2 offset{24.0f, -24.0f};
    int sortingOrder = 5;
    float frameSize = 300.0f;
    /// Width of the marker area: it spans the arena's full width.
    float mapWidth = 256.0f;
    float markerSize = 22.0f;
    float youSize = 42.0f;
    std::string frameImage = "UI/minimap_frame";
    std::string arenaImage = "UI/minimap_arena";
    std::string markerImage = "UI/minimap_marker";
    std::string youImage = "UI/minimap_you";
    RB_JSON_FIELDS(anchor, offset, sortingOrder, frameSize, mapWidth, markerSize, youSize, frameImage,
                   arenaImage, markerImage, youImage)
};

struct CameraSettings {
    float followSpeed = 5.0f;
    CameraFitSettings fit;
    CameraShakeSettings shake;
    MiniMapSettings miniMap;
    RB_JSON_FIELDS(followSpeed, fit, shake, miniMap)
};
