/*
 * Forwards messages unchanged to the engine log, at error or info level.
 */
#pragma once
// EXDebug: the game's logging shorthand.

#include "engine/core/Log.h"

#include <string_view>

class EXDebug {
  public:
    static void LogError(std::string_view msg) { engine::Log::Write(engine::LogLevel::Error, msg); }
    static void Log(std::string_view msg) { engine::Log::Write(engine::LogLevel::Info, msg); }
};
