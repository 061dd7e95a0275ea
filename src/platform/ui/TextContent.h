#pragma once

#include <string>
#include <utility>

namespace plat {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// What a text element shows: UTF-8 text kept verbatim (rich-text markup included), its size and
// alignment. Shared by the screen-space Text and the world-space TextMesh.
class TextContent {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool RichText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }

  protected:
    TextContent() = default;
    ~TextContent() = default;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

}  // namespace plat
