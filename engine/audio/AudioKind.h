#pragma once
// AudioKind: the two volume groups. The numbers are stored by the game with each remembered volume.

namespace engine {

enum class AudioKind { Music = 0, Sound = 1 };

}  // namespace engine
