#pragma once
// Countries: answers the match's country questions. The human's code comes from the IP lookup, the
// bots' from the country list, and every code's flag from the flag images.

#include "common/MatchServices.h"
#include "engine/core/Component.h"

struct GameContext;

namespace engine {
class Scene;
}

class Countries : public engine::Component, public ICountries {
  public:
    /// Builds the lookup (geolocation at `ctx.endpoints`) and registers the answers with the match.
    static Countries& Build(engine::Scene& scene, GameContext& context);

    std::string RandomCountryCode() override;
    std::string PlayerCountryCode() override;
    std::string FlagImage(const std::string& code) override;
};
