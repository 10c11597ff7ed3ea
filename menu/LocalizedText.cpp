/*
 * Refreshes the engine::Text on its own object once on Awake and again on each language change; an
 * empty key leaves that text untouched.
 */
#include "menu/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"

void LocalizedText::Awake() {
    engine::Localization::LanguageChanged().Subscribe(*this, [this] { Refresh(); });
    Refresh();
}

void LocalizedText::Refresh() {
    if (key.empty())
        return;
    if (auto* text = gameObject().GetComponent<engine::Text>())
        text->text = engine::Localization::Translate(key, key);
}
