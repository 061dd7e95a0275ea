/*
 * Loads pages through coroutines and works out show and hide transitions from the clock. Load
 * clears the page state, raises the generation and starts a run that waits a frame, fetches the
 * page and raises the events; after each wait, and after PageStarted, the run stops if its
 * generation is no longer the view's. Transitions need no per-frame step: SetVisible stores start
 * and end values with a start time, and Alpha, SlideOffset and IsAnimating compute the present
 * state when asked.
 */
#include "platform/web/WebView.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/log/Unhandled.h"
#include "platform/time/Time.h"

namespace plat {

// The page loads, as free coroutines holding only a weak handle: a view destroyed (or given
// another page) while its page loads raises nothing more.
struct WebViewLoads {
    static bool Current(const Ref<WebView>& view, uint64_t generation) {
        return view && view->generation_ == generation;
    }

    template <class... A>
    static void Raise(const char* name, Event<Ref<WebView>, A...>& event, const Ref<WebView>& view, A... args) {
        try {
            event.Invoke(view, args...);
        } catch (...) {
            log::Unhandled(std::string("WebView.") + name, std::current_exception());
        }
    }

    // Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
    static Task<> Run(Ref<WebView> view, std::string url, uint64_t generation) {
        auto nextFrame = NextFrame();
        co_await nextFrame;
        if (!Current(view, generation)) co_return;
        // Load only warns about a refused address; the error is raised here, after the frame wait,
        // so that handlers added right after Load still receive it.
        if (!http::IsAllowedUrl(url)) {
            view->loading_ = false;
            Raise<int, const std::string&>("PageErrorReceived", view->pageError_, view, WebView::kRefusedUrl,
                                           "refused URL: only http and https pages load");
            co_return;
        }
        Raise<const std::string&>("PageStarted", view->pageStarted_, view, url);
        // A PageStarted handler may have destroyed the view or called Load, and then nothing
        // should be fetched for this run.
        if (!Current(view, generation)) co_return;
        auto request = http::Get(url);
        auto response = co_await request;
        if (!Current(view, generation)) co_return;
        // Cleared before either closing event, so that handlers see the load as ended and a Load
        // they call is not marked finished afterwards.
        view->loading_ = false;
        if (!response.error.empty()) {
            Raise<int, const std::string&>("PageErrorReceived", view->pageError_, view, WebView::kNetworkError,
                                           response.error);
            co_return;
        }
        view->status_ = response.status;
        view->page_ = std::move(response.body);
        // The address is the run's own copy, so a Load called by a handler does not change it
        // under the handlers that follow.
        Raise<int, const std::string&>("PageFinished", view->pageFinished_, view, response.status, url);
    }
};

void WebView::Load(std::string url) {
    assert(MainThread::IsCurrent() && "web views are used on the main thread");
    if (IsDestroyed()) return;
    if (!http::IsAllowedUrl(url)) {
        auto scheme = http::SchemeOf(url);
        log::Warning("WebView: refused a URL with scheme \"" + scheme + "\"");
    }
    url_ = url;
    loading_ = true;
    status_ = 0;
    page_.clear();
    // Raising the generation makes an earlier run end at its next check. The address was copied
    // into url_ above because it is moved from here.
    WebViewLoads::Run(Ref<WebView>(this), std::move(url), ++generation_).Forget();
}

void WebView::Show(bool fade, WebViewEdge edge, float duration) {
    SetVisible(true, fade, edge, duration);
}

void WebView::Hide(bool fade, WebViewEdge edge, float duration) {
    SetVisible(false, fade, edge, duration);
}

void WebView::SetVisible(bool visible, bool fade, WebViewEdge edge, float duration) {
    if (IsDestroyed()) return;
    // Taken before transition_ is replaced, so that a reversal starts from the present state: a
    // Hide halfway through a Show runs from 0.5 to 0, over its full duration.
    float now = Shown();
    visible_ = visible;
    bool animated = (fade || edge != WebViewEdge::None) && std::isfinite(duration) && duration > 0;
    transition_ = {fade,
                   edge,
                   now,
                   visible ? 1.0f : 0.0f,
                   Time::RealMicros(),
                   animated ? std::llround(static_cast<double>(duration) * 1e6) : 0};
}

float WebView::Progress() const {
    if (transition_.durationMicros <= 0) return 1;
    auto elapsed = static_cast<double>(Time::RealMicros() - transition_.startMicros);
    return static_cast<float>(std::clamp(elapsed / static_cast<double>(transition_.durationMicros), 0.0, 1.0));
}

float WebView::Shown() const {
    // Linear: from 0.5 to 0 at progress 0.5 gives 0.25.
    return transition_.from + (transition_.to - transition_.from) * Progress();
}

bool WebView::IsAnimating() const {
    return Progress() < 1;
}

float WebView::Alpha() const {
    float shown = Shown();
    if (transition_.fade) return shown;
    // A view that only slides stays opaque until it is fully out.
    return shown > 0 ? 1.0f : 0.0f;
}

Vector2 WebView::SlideOffset() const {
    // The offset shrinks to 0 as the view comes in. With a height of 800 and Shown at 0.75, the
    // top edge gives +200 and the bottom edge -200, so y grows upwards.
    float away = 1 - Shown();
    switch (transition_.edge) {
        case WebViewEdge::Top:
            return {0, away * frame_.height};
        case WebViewEdge::Bottom:
            return {0, -away * frame_.height};
        case WebViewEdge::Left:
            return {-away * frame_.width, 0};
        case WebViewEdge::Right:
            return {away * frame_.width, 0};
        case WebViewEdge::None:
            break;
    }
    return {0, 0};
}

}  // namespace plat
