#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/base/Event.h"
#include "platform/base/Rect.h"
#include "platform/base/Vector2.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plat {

// The screen edge a web view slides in from and out to.
enum class WebViewEdge { None, Top, Bottom, Left, Right };

// A native web view over part of the screen. Headless, it fetches the page with the HTTP client
// and keeps what a person would see: the frame, the background, the page's status and text, and
// the show and hide transitions (on real time: the view is not part of the game's time).
class WebView final : public Component {
  public:
    // PageErrorReceived codes besides HTTP statuses.
    static constexpr int kRefusedUrl = -1;
    static constexpr int kNetworkError = -2;

    void SetFrame(Rect screenRect) { frame_ = screenRect; }
    Rect Frame() const { return frame_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    Color BackgroundColor() const { return background_; }

    // Only http and https addresses load; any other is refused with a warning and the error event.
    // PageStarted comes next frame, then PageFinished with the status (200, 404, ...) or
    // PageErrorReceived. A later Load supersedes an earlier one, whose events never come.
    void Load(std::string url);
    const std::string& Url() const { return url_; }
    bool IsLoading() const { return loading_; }
    int LastStatus() const { return status_; }
    const std::string& PageText() const { return page_; }

    // Visible at once; with fade or an edge the view fades or slides in over `duration` seconds.
    void Show(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
    void Hide(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
    bool Visible() const { return visible_; }
    // Where the transition stands now: 1 opaque, 0 transparent; the slide offset in pixels.
    float Alpha() const;
    Vector2 SlideOffset() const;
    bool IsAnimating() const;

    Event<Ref<WebView>, const std::string&>& PageStarted() { return pageStarted_; }
    Event<Ref<WebView>, int, const std::string&>& PageFinished() { return pageFinished_; }
    Event<Ref<WebView>, int, const std::string&>& PageErrorReceived() { return pageError_; }

  private:
    struct Transition {
        bool fade = false;
        WebViewEdge edge = WebViewEdge::None;
        float from = 1;  // 1 shown, 0 hidden
        float to = 1;
        int64_t startMicros = 0;
        int64_t durationMicros = 0;
    };
    friend struct WebViewLoads;

    void SetVisible(bool visible, bool fade, WebViewEdge edge, float duration);
    float Progress() const;
    float Shown() const;

    Rect frame_;
    Color background_{1, 1, 1, 1};
    std::string url_;
    std::string page_;
    int status_ = 0;
    bool loading_ = false;
    uint64_t generation_ = 0;
    bool visible_ = false;
    Transition transition_{false, WebViewEdge::None, 0, 0, 0, 0};
    Event<Ref<WebView>, const std::string&> pageStarted_;
    Event<Ref<WebView>, int, const std::string&> pageFinished_;
    Event<Ref<WebView>, int, const std::string&> pageError_;
};

}  // namespace plat
