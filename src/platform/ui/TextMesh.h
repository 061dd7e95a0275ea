#pragma once

#include "platform/base/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/TextContent.h"

namespace plat {

// A text placed in world space (floating numbers, the header clock).
class TextMesh : public Component, public TextContent {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }

  private:
    Color color_ = Color::White();
    float characterSize_ = 1;
};

}  // namespace plat
