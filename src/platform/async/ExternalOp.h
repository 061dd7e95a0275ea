#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Held by a client while an operation runs on another thread, until its completion is posted to
// the main thread. Virtual-time tests wait for these before each frame instead of sleeping.
class ExternalOp {
  public:
    explicit ExternalOp(std::string what);
    ~ExternalOp();
    ExternalOp(ExternalOp&& other) noexcept;
    ExternalOp& operator=(ExternalOp&& other) noexcept;
    ExternalOp(const ExternalOp&) = delete;
    ExternalOp& operator=(const ExternalOp&) = delete;

    // Ends the operation early (after its completion has been posted).
    void Finish();

    static int InFlight();
    static std::vector<std::string> Describe();

  private:
    uint64_t id_ = 0;
};

}  // namespace plat
