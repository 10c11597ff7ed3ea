#pragma once
// LocalizedText: keeps a label in the current language. It shows the translation of `key` (the key
// itself when no translation exists) and updates when the language changes.

#include "engine/core/Component.h"

#include <string>

class LocalizedText : public engine::Component {
  public:
    std::string key;

    void Awake() override;
    void Refresh();
};
