/*
 * Records the order of component hooks as text, so a test can compare one trace across several
 * labelled components. It can also throw from Update on request, to show what the engine does with
 * a failing component.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// A component that writes each hook it receives, as "<label>.<Hook>", into a shared trace.
class Recorder : public plat::Component {
  public:
    Recorder(std::vector<std::string>& trace, std::string label) : trace_(trace), label_(std::move(label)) {}
    bool throwInUpdate = false;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Noted before throwing, so the failing Update still appears in the trace.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  private:
    void Note(const char* hook) { trace_.push_back(label_ + "." + hook); }
    // Held by reference: the vector must outlive the component, including its OnDestroy.
    std::vector<std::string>& trace_;
    std::string label_;
};
