#pragma once

// A logging hook for development builds that writes nothing: calls may stay in shipped code.
class DebugLogger {
  public:
    template <class T>
    static void Log(const T& o) {
        (void)o;
    }
};
